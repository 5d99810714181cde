#include "support/blocks.h"

#include "support/blocks_impl.h"

namespace {

#if defined(QUILLET_X86_BLOCKS)
constexpr const blocks_detail::Kernels* kNarrow = &blocks_detail::sse2Kernels;
#else
constexpr const blocks_detail::Kernels* kNarrow = &blocks_detail::plainKernels;
#endif

// The wide kernels when the build and the processor have them, else null.
const blocks_detail::Kernels* wideKernels() {
#if defined(QUILLET_X86_BLOCKS)
    // Also before the run-time library's own start-up code has asked the processor.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") != 0) {
        return &blocks_detail::avx2Kernels;
    }
#endif
    return nullptr;
}

} // namespace

// The narrow ones until the processor is asked (below), so kernels called while other files
// are set up at start-up work too.
const blocks_detail::Kernels* blocks_detail::active = kNarrow;

namespace {
[[maybe_unused]] const bool widestChosen = setWideBlocks(true);
} // namespace

bool wideBlocks() {
    return blocks_detail::active != kNarrow;
}

bool setWideBlocks(bool wide) {
    const blocks_detail::Kernels* wideOnes = wide ? wideKernels() : nullptr;
    blocks_detail::active = wideOnes != nullptr ? wideOnes : kNarrow;
    return wideBlocks();
}
