// Read ahead of JUCE's graphics module in the Windows trees. On Windows,
// libjpeg's jconfig.h leaves the type boolean to the system's rpcndr.h once
// that is read, and JUCE includes libjpeg's headers inside its namespace
// juce::jpeglibNamespace, where the system's boolean is then missing. Both
// headers declare it as unsigned char.
#pragma once
typedef unsigned char boolean;
namespace juce { namespace jpeglibNamespace { using ::boolean; } }
