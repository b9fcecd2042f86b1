// Compiling this file is the check: the layout assertions live in the header.
#include "vst2/vst2.h"
