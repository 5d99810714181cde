/*
 * Calls the new-handler once, without the retry loop of operator new.
 */
#include "support/out_of_memory.h"

#include <new>

void failAsOutOfMemory() {
    if (std::new_handler handler = std::get_new_handler()) {
        handler();
    }
    throw std::bad_alloc();
}
