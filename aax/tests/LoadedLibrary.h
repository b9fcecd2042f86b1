// Whether a shared library is mapped into this process now, for tests that
// check when the processor frees its core. Free of JUCE, so programs with
// and without JUCE share it.
#pragma once

#include "LoadedModules.h"

namespace aaxtest {

using tolvartesting::isLibraryLoaded;

} // namespace aaxtest
