// The JUCE modules' own sources come in through the JUCE CMake targets; this
// file only gives the static library a translation unit of its own.
namespace tolvar_juce_anchor { int anchor = 0; }
