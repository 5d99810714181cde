#include "driver/print_run.h"

int printDocument(PrintOptions&, OwningPtrArray<DynString>&) {
    return 1;
}
