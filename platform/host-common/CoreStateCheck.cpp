/*
 * Decides whether a block of bytes has the shape of a restorable core state. checkCoreStateBlock
 * tests the size, then the form tag, then what that form demands, and writes a description or a
 * reason to text. checkSavedCoreState runs the same test on a saved block and turns the reason
 * into an error message.
 */
#include "CoreStateCheck.h"

#include "vst2/core_state_block.h"

#include <cstdio>

namespace tolvarhost {

namespace csb = coreStateBlock;

namespace {

// %X takes an unsigned value, so a negative tag prints as its bit pattern: -1 becomes 0xFFFFFFFF.
std::string hex32(std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace

bool checkCoreStateBlock(const std::vector<std::uint8_t>& block, std::string* text)
{
    const std::uint64_t size = block.size();
    // Comes before the reads below, which take fields out of the block and need it to be long
    // enough.
    if (size < csb::smallestRestorableSize)
    {
        *text = "holds " + std::to_string(size) + " bytes; a core state block has at least " +
                std::to_string(csb::smallestRestorableSize);
        return false;
    }
    const std::int32_t tag = csb::formTagOf(block.data(), size);
    switch (csb::formOfTag(tag))
    {
    case csb::Form::notRestorable:
        *text = "ends in the tag " + hex32(tag) + ", which no module restores (0x00002001, 0x00002000 or 0x00003000)";
        return false;
    case csb::Form::coreChunk:
        // In this form the field that otherwise holds the current program must repeat the tag, so
        // one matching tag is not enough.
        if (csb::storedCurrentProgramOf(block.data(), size) != csb::coreChunkFormTag)
        {
            *text = "has the core-chunk tag 0x00003000 only once at its end";
            return false;
        }
        *text = "the core's own chunk of " + std::to_string(size - csb::trailerSize) + " bytes";
        return true;
    case csb::Form::parameters: break;
    }
    const std::int32_t params = csb::readInt32(block.data() + csb::numParamsOffset);
    const std::int32_t programs = csb::readInt32(block.data() + csb::numProgramsOffset);
    if (params < 0 || programs < 0)
    {
        *text = "counts " + std::to_string(params) + " parameters in " + std::to_string(programs) + " programs";
        return false;
    }
    // The counts come from the block itself, so the size they imply must match exactly; surplus
    // bytes are refused just like missing ones.
    const std::uint64_t wanted = csb::parameterFormSize(params, programs);
    if (wanted != size)
    {
        *text = "counts " + std::to_string(params) + " parameters in " + std::to_string(programs) +
                " programs, which take " + std::to_string(wanted) + " bytes, not " + std::to_string(size);
        return false;
    }
    *text = std::to_string(params) + " parameters in " + std::to_string(programs) + " programs, current program " +
            std::to_string(csb::storedCurrentProgramOf(block.data(), size));
    return true;
}

bool checkSavedCoreState(const std::vector<std::uint8_t>& block, std::string* error)
{
    // On success the description is dropped and error stays untouched.
    std::string check;
    if (checkCoreStateBlock(block, &check))
        return true;
    *error = "the module gave no state that a module restores: its block " + check;
    return false;
}

} // namespace tolvarhost
