// The block kernels in 16-byte blocks (SSE2, which every x86-64 processor has).

#include "support/blocks_impl.h"

#if defined(QUILLET_X86_BLOCKS)

const blocks_detail::Kernels blocks_detail::sse2Kernels = KernelsOf<Sse2Blocks>::table();

#endif
