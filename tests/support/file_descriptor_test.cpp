/*
 * Checks who owns a descriptor after FileDescriptor objects are moved, closed, released or
 * destroyed, and which errno values callers see. The tests copy the raw number out first, so that
 * isOpen can still ask the kernel about it once the owner has let go. A last table covers the
 * message text built by failureText.
 */
#include "support/file_descriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// F_GETFD only reads the descriptor's flags, so the probe changes nothing; on a closed number it
// fails with -1.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

TEST(FileDescriptor, OwnsExactlyOneDescriptorAcrossMoves) {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    ASSERT_TRUE(FileDescriptor::pipe(readEnd, writeEnd));
    const int first = readEnd.get();
    const int second = writeEnd.get();
    EXPECT_NE(::fcntl(first, F_GETFD) & FD_CLOEXEC, 0);
    {
        FileDescriptor moved(std::move(readEnd));
        EXPECT_FALSE(readEnd.valid());
        EXPECT_EQ(moved.get(), first);
        // Assigning over an owner closes what it held.
        moved = std::move(writeEnd);
        EXPECT_FALSE(isOpen(first));
        EXPECT_EQ(moved.get(), second);
        EXPECT_TRUE(isOpen(second));
    }
    EXPECT_FALSE(isOpen(second)); // the destructor closed it

    FileDescriptor kept = FileDescriptor::open("/dev/null", O_RDONLY);
    const int raw = kept.release();
    EXPECT_FALSE(kept.valid());
    EXPECT_TRUE(isOpen(raw)); // released, not closed
    ::close(raw);
}

TEST(FileDescriptor, ReportsFailuresByErrno) {
    errno = 0;
    FileDescriptor missing = FileDescriptor::open("/nonexistent/quillet", O_RDONLY);
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(missing.close(), 0); // nothing to close

    // Duplicating and closing gives a number known to be closed, as long as nothing opens a
    // descriptor before the checks below.
    const int stale = ::dup(STDERR_FILENO);
    ASSERT_GE(stale, 0);
    ::close(stale);
    FileDescriptor bad(stale);
    EXPECT_EQ(bad.close(), EBADF);
    EXPECT_FALSE(bad.valid());

    // Leaving scope keeps the errno of a failure that is still to be reported.
    {
        // Closing this stale number would set errno to EBADF, so ENOSPC survives only if the
        // destructor preserves it.
        FileDescriptor alsoBad(stale);
        errno = ENOSPC;
    }
    EXPECT_EQ(errno, ENOSPC);
}

TEST(FileDescriptor, FailureTextNamesActionObjectAndReason) {
    struct Case {
        const char* action;
        const char* object;
        int err;
        const char* text;
    };
    // An err of 0 leaves out the colon and the reason.
    const Case cases[] = {
        {"Could not open", "q", 0, "Could not open q"},
        {"Could not modify", "/bin/q", EACCES, "Could not modify /bin/q: Permission denied"},
        {"Unable to open", "PRN for output", ENOENT,
         "Unable to open PRN for output: No such file or directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureText(c.action, c.object, c.err), c.text);
    }
}
