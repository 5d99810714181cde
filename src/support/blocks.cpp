#include "support/blocks.h"

namespace {

bool processorHasWideBlocks() {
#if defined(QUILLET_WIDE_BLOCKS)
    // Also before the run-time library's own start-up code has asked the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

} // namespace

bool blocks_detail::useWide = processorHasWideBlocks();

bool setWideBlocks(bool wide) {
    blocks_detail::useWide = wide && processorHasWideBlocks();
    return blocks_detail::useWide;
}
