#include "driver/run.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// The console gets the plain line; the scheduler of a print queue takes a filter's error
// line only with its prefix.
TEST(OutOfMemoryHandler, EndsTheRunWithStatusOne) {
    EXPECT_EXIT(
        {
            installOutOfMemoryHandler(false);
            std::get_new_handler()();
        },
        ::testing::ExitedWithCode(1), "^Out of memory\n$");
    EXPECT_EXIT(
        {
            installOutOfMemoryHandler(true);
            std::get_new_handler()();
        },
        ::testing::ExitedWithCode(1), "^ERROR: Out of memory\n$");
}

} // namespace
