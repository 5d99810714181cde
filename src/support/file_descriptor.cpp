#include "support/file_descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor FileDescriptor::open(const char* path, int flags, mode_t mode) {
    return FileDescriptor(::open(path, flags | O_CLOEXEC, mode));
}

bool FileDescriptor::pipe(FileDescriptor& readEnd, FileDescriptor& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    readEnd = FileDescriptor(fds[0]);
    writeEnd = FileDescriptor(fds[1]);
    return true;
}

int FileDescriptor::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileDescriptor::close() noexcept {
    if (fd_ < 0) {
        return 0;
    }
    // Not retried on EINTR: Linux has released the descriptor already, and a second close
    // could close one that another part of the program has just opened.
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

void FileDescriptor::reset() noexcept {
    const int saved = errno; // a failure being reported must keep its errno
    close();
    errno = saved;
}

std::string failureText(const char* action, const std::string& object, int err) {
    std::string text = std::string(action) + " " + object;
    if (err != 0) {
        text += ": ";
        text += std::strerror(err);
    }
    return text;
}
