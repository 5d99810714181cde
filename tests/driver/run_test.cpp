/*
 * Calls the installed out-of-memory handler directly in a death-test child, so no memory has to
 * run out.
 */
#include "driver/run.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(OutOfMemoryHandler, EndsTheRunWithStatusOne) {
    EXPECT_EXIT(
        {
            installOutOfMemoryHandler();
            std::get_new_handler()();
        },
        ::testing::ExitedWithCode(1), "^Out of memory\n$");
}

} // namespace
