// The processor's state as the core state block: the core's own chunk for a
// core with program chunks, otherwise every program's name and values and
// the current program.
#include "processor/TolvarAudioProcessor.h"

#include "vst2/core_state_block.h"

#include <algorithm>
#include <cstring>

namespace
{
// Room beyond the block, so that a core writing a little past a program
// name field stays inside the work buffer.
constexpr std::size_t workBufferSlack = 100;

using WorkBuffer = juce::HeapBlock<std::uint8_t>;
} // namespace

void TolvarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (coreEffect == nullptr)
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
// Should the answers differ, the block keeps the size of the first and
// holds at most that many chunk bytes; the two tags follow the bytes copied,
// so a second answer that is longer never writes beyond the work buffer.
void TolvarAudioProcessor::writeCoreChunkState (juce::MemoryBlock& destData)
{
    void* chunk = nullptr;
    const auto firstLength = static_cast<std::uint32_t> (dispatchToCore (effGetChunk, 0, 0, &chunk));
    const auto blockSize = static_cast<std::size_t> (coreStateBlock::coreChunkFormSize (firstLength));
    WorkBuffer work (blockSize + workBufferSlack, true);

    dispatchToCore (effGetProgram);

    chunk = nullptr;
    const auto secondLength = static_cast<std::uint32_t> (dispatchToCore (effGetChunk, 0, 0, &chunk));
    const std::size_t chunkBytes = std::min (firstLength, secondLength);

    if (chunk != nullptr && secondLength != 0)
        std::memcpy (work.get(), chunk, chunkBytes);

    coreStateBlock::writeInt32 (work.get() + chunkBytes, coreStateBlock::coreChunkFormTag);
    coreStateBlock::writeInt32 (work.get() + chunkBytes + 4, coreStateBlock::coreChunkFormTag);

    destData.append (work.get(), blockSize);
}

void TolvarAudioProcessor::writeParameterState (juce::MemoryBlock& destData)
{
    const VstInt32 numParams = coreEffect->numParams;
    const VstInt32 numPrograms = coreEffect->numPrograms;
    const auto blockSize = static_cast<std::size_t> (coreStateBlock::parameterFormSize (numParams, numPrograms));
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

    if (coreEffect == nullptr)
        return;

    const auto* block = static_cast<const std::uint8_t*> (data);
    const auto size = static_cast<std::size_t> (sizeInBytes);

    restoringState = true;

    const auto form = coreStateBlock::formOfTag (coreStateBlock::formTagOf (block, size));

    if (form == coreStateBlock::Form::notRestorable)
    {
        restoringState = false;
        return;
    }

    if (form == coreStateBlock::Form::coreChunk && (coreEffect->flags & effFlagsProgramChunks) != 0)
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
