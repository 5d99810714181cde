#include "options/print_options.h"
