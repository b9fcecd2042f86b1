// Compiling this file is the check: the layout assertions live in the
// headers, and both trees build it.
#include "vst2/core_state_block.h"
#include "vst2/vst2.h"
