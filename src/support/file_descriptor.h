#pragma once
// FileDescriptor: the one owner of an open file descriptor. It closes the descriptor when it
// goes (ignoring a failure there: a destructor has nobody to tell and never throws), can be
// moved but not copied, and says how a call failed by its errno, so every open, pipe and
// close in the program has exactly one place that undoes it.

#include <string>
#include <sys/types.h>

class FileDescriptor {
  public:
    FileDescriptor() noexcept = default;
    // Takes ownership of fd (-1 for none).
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // Opens path (open(2), close-on-exec added); an empty owner with errno set when it fails.
    static FileDescriptor open(const char* path, int flags, mode_t mode = 0);
    // Makes a pipe (close-on-exec on both ends); false with errno set when it fails.
    static bool pipe(FileDescriptor& readEnd, FileDescriptor& writeEnd);

    // The descriptor, or -1 when there is none; it stays owned.
    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    // Gives the descriptor up to the caller, who closes it; this owner is empty afterwards.
    int release() noexcept;
    // Closes the descriptor now; 0, or the errno of a failed close (a file system may report
    // a failed write only there). Empty afterwards either way; 0 when it already was.
    int close() noexcept;

  private:
    // Closes whatever is held, ignoring a failure.
    void reset() noexcept;

    int fd_ = -1;
};

// The one-line text of an action on an object that failed: action + " " + object, then
// ": " and the system's reason when err is not 0 ("Could not modify q: Permission denied").
std::string failureText(const char* action, const std::string& object, int err);
