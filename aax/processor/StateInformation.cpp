// The processor's state as the core state block: the core's own chunk for a
// core with program chunks, otherwise every program's name and values and
// the current program.
#include "processor/TolvarAudioProcessor.h"

#include "vst2/core_state_block.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
// Room beyond the block, so that a core writing a little past a program
// name field stays inside the work buffer.
constexpr std::size_t workBufferSlack = 100;

// The host carries the block's size as a signed 32-bit value, and the
// restore takes it back as one.
constexpr std::uint64_t largestBlockSize = static_cast<std::uint64_t> (std::numeric_limits<int>::max());

// Throws on failure rather than leaving a null buffer to be written.
using WorkBuffer = juce::HeapBlock<std::uint8_t, true>;

// A block that no host chunk can carry is refused before its work buffer
// is allocated.
std::size_t carriedBlockSize (std::uint64_t size)
{
    if (size > largestBlockSize)
        throw std::length_error ("the core's state is larger than a host chunk can carry");

    return static_cast<std::size_t> (size);
}
} // namespace

void TolvarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (! hasCoreDispatcher())
    {
        const std::uint8_t empty[coreStateBlock::emptyBlockSize] = {};
        destData.append (empty, sizeof empty);
        return;
    }

    if ((coreEffect->flags & effFlagsProgramChunks) != 0)
        writeCoreChunkState (destData);
    else
        writeParameterState (destData);
}

// The core is asked for its chunk twice, for the size and for the bytes.
// The block is built from the second answer, the one whose bytes it holds:
// should the answers differ, it still holds that whole chunk with the two
// tags at its end, so it restores. A null address gives zeros of the
// length answered, as the RTAS module writes them too.
void TolvarAudioProcessor::writeCoreChunkState (juce::MemoryBlock& destData)
{
    void* chunk = nullptr;
    dispatchToCore (effGetChunk, 0, 0, &chunk);

    dispatchToCore (effGetProgram);

    chunk = nullptr;
    const auto length = static_cast<std::uint32_t> (dispatchToCore (effGetChunk, 0, 0, &chunk));
    const std::size_t blockSize = carriedBlockSize (coreStateBlock::coreChunkFormSize (length));
    WorkBuffer work (blockSize + workBufferSlack, true);

    if (chunk != nullptr && length != 0)
        std::memcpy (work.get(), chunk, length);

    coreStateBlock::writeInt32 (work.get() + length, coreStateBlock::coreChunkFormTag);
    coreStateBlock::writeInt32 (work.get() + length + coreStateBlock::valueSize, coreStateBlock::coreChunkFormTag);

    destData.append (work.get(), blockSize);
}

void TolvarAudioProcessor::writeParameterState (juce::MemoryBlock& destData)
{
    const VstInt32 numParams = coreStateBlock::walkedCount (coreEffect->numParams);
    const VstInt32 numPrograms = coreStateBlock::walkedCount (coreEffect->numPrograms);
    const std::size_t blockSize = carriedBlockSize (coreStateBlock::parameterFormSize (numParams, numPrograms));
    WorkBuffer work (blockSize + workBufferSlack, true);
    std::uint8_t* const block = work.get();

    const auto current = static_cast<VstInt32> (dispatchToCore (effGetProgram));

    coreStateBlock::writeInt32 (block + coreStateBlock::numParamsOffset, numParams);
    coreStateBlock::writeInt32 (block + coreStateBlock::numProgramsOffset, numPrograms);

    for (VstInt32 program = 0; program < numPrograms; ++program)
    {
        dispatchToCore (effSetProgram, 0, program);

        std::uint8_t* const name = block + coreStateBlock::programRecordOffset (numParams, program);
        std::memset (name, 0, coreStateBlock::programNameSize);
        dispatchToCore (effGetProgramName, 0, 0, name);

        for (VstInt32 parameter = 0; parameter < numParams; ++parameter)
            coreStateBlock::writeFloat (block + coreStateBlock::parameterValueOffset (numParams, program, parameter),
                                        getCoreParameter (parameter));
    }

    dispatchToCore (effSetProgram, 0, current);

    coreStateBlock::writeInt32 (block + blockSize - coreStateBlock::trailerSize, coreStateBlock::parameterFormTag);
    coreStateBlock::writeInt32 (block + blockSize - coreStateBlock::valueSize, current);

    destData.append (block, blockSize);
}

void TolvarAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < static_cast<int> (coreStateBlock::smallestRestorableSize))
        return;

    if (! hasCoreDispatcher())
        return;

    const auto* block = static_cast<const std::uint8_t*> (data);
    const auto size = static_cast<std::size_t> (sizeInBytes);

    restoringState = true;

    const auto form = coreStateBlock::formOfTag (coreStateBlock::formTagOf (block, size));

    const bool takesChunks = (coreEffect->flags & effFlagsProgramChunks) != 0;

    // A core's own chunk means nothing to a core that takes no chunks: read
    // as counts and values it would set garbage and select the tag as a
    // program, so such a block is ignored like an unknown one.
    if (form == coreStateBlock::Form::notRestorable || (form == coreStateBlock::Form::coreChunk && ! takesChunks))
    {
        restoringState = false;
        return;
    }

    if (form == coreStateBlock::Form::coreChunk)
        dispatchToCore (effSetChunk, 0, static_cast<VstIntPtr> (size - coreStateBlock::trailerSize),
                        const_cast<void*> (data));
    else
        restoreParameterState (block, size);

    restoringState = false;
    setCurrentProgram (currentProgram);
}

// Restores the programs and parameters that both the block and the core
// have. Only program records that lie wholly inside the block are read, so
// counts that call for more bytes than the block holds restore what is
// there and nothing beyond it.
void TolvarAudioProcessor::restoreParameterState (const std::uint8_t* block, std::size_t size)
{
    currentProgram = coreStateBlock::storedCurrentProgramOf (block, size);

    const VstInt32 storedParams = coreStateBlock::readInt32 (block + coreStateBlock::numParamsOffset);
    const VstInt32 storedPrograms = coreStateBlock::readInt32 (block + coreStateBlock::numProgramsOffset);
    const VstInt32 params = std::min (storedParams, coreEffect->numParams);
    const VstInt32 programs = coreStateBlock::restorableProgramCount (
        size, storedParams, std::min (storedPrograms, coreEffect->numPrograms));

    for (VstInt32 program = 0; program < programs; ++program)
    {
        dispatchToCore (effSetProgram, 0, program);

        // The stored field need not hold a terminating zero; the core gets
        // a text that ends within the field's 64 bytes, so a core copying
        // it into a field of that size stays inside it.
        char name[coreStateBlock::programNameSize];
        std::memcpy (name, block + coreStateBlock::programRecordOffset (storedParams, program), sizeof name);
        name[sizeof name - 1] = '\0';
        dispatchToCore (effSetProgramName, 0, 0, name);

        for (VstInt32 parameter = 0; parameter < params; ++parameter)
            setCoreParameter (parameter, coreStateBlock::readFloat (
                                             block + coreStateBlock::parameterValueOffset (storedParams, program, parameter)));
    }
}
