// The core state block that the "All " chunk carries: sized, written and
// read here. Every write stays inside the room the caller has and every
// read inside the block it gave.
#include "CPluginWrapper.h"

#include <cstring>

#include "vst2/core_state_block.h"

namespace csb = coreStateBlock;

namespace {

// Room for a core that writes more of a program name than the block keeps.
constexpr std::size_t kProgramNameRoom = 256;

std::uint32_t Wrapped(std::int64_t value)
{
    // The conversion is modulo 2 to the power 32, so -1 becomes 4294967295 and the low 32 bits are
    // kept.
    return static_cast<std::uint32_t>(value);
}

// 4 × M × (N + 16) + 16 as signed 32-bit arithmetic gives it, wrapping
// rather than overflowing.
std::int32_t ParameterFormSize32(std::int32_t numParams, std::int32_t numPrograms)
{
    // Three parameters and two programs give 4 × 2 × 19 + 16 = 168.
    const std::uint32_t size = 4u * Wrapped(numPrograms) * (Wrapped(numParams) + 16u) + 16u;
    return static_cast<std::int32_t>(size);
}

// What the walk really writes: negative counts walk nothing.
std::uint64_t ParameterFormBytes(std::int32_t numParams, std::int32_t numPrograms)
{
    // This count decides in WriteParameterForm whether the block fits, so it has to follow the
    // loops there, which do nothing for negative counts.
    const std::int32_t programs = numPrograms > 0 ? numPrograms : 0;
    const std::int32_t params = numParams > 0 ? numParams : 0;
    return csb::parameterFormSize(params, programs);
}

std::int32_t Refuse(std::uint8_t* block, std::int32_t capacity)
{
    // The whole room is zeroed and not just the part a block would have used, so no earlier
    // content is left in it; 0 tells the caller that nothing was written.
    if (capacity > 0)
        std::memset(block, 0, static_cast<std::size_t>(capacity));
    return 0;
}

} // namespace

void CPluginWrapper::BeginChunkWork()
{
    // The flag must go up before the wait. ProcessCore raises inProcess and then reads chunkWork,
    // so with both orders kept at least one side sees the other. While the flag is up ProcessCore
    // skips the core and returns false. It is a flag and not a count, so these sections must not
    // be nested.
    chunkWork.store(1);
    while (inProcess.load()) {
    }
}

void CPluginWrapper::EndChunkWork()
{
    chunkWork.store(0);
}

void CPluginWrapper::GetChunkSize(std::int32_t* size)
{
    if (size == nullptr)
        return;
    // Without an open core the answer is the size of the empty block, which GetChunkWithin writes
    // in the same case.
    std::int32_t answer = static_cast<std::int32_t>(csb::emptyBlockSize);
    if (coreOpen && coreEffect != nullptr) {
        if (HasFlag(effFlagsProgramChunks)) {
            void* chunk = nullptr;
            // The core has to produce its chunk just to tell the length; the data is not used
            // here, and WriteCoreChunkForm asks for it again.
            const VstIntPtr length = Dispatch(effGetChunk, 0, 0, &chunk, 0.0f);
            answer = static_cast<std::int32_t>(Wrapped(length) + static_cast<std::uint32_t>(csb::trailerSize));
        } else {
            answer = ParameterFormSize32(coreEffect->numParams, coreEffect->numPrograms);
        }
    }
    // GetChunk takes this as the room it may fill, so GetChunkSize has to come first and the
    // buffer must be at least that large.
    reportedChunkSize = answer;
    *size = answer;
}

void CPluginWrapper::GetChunk(void* data)
{
    GetChunkWithin(data, reportedChunkSize);
}

std::int32_t CPluginWrapper::GetChunkWithin(void* data, std::int32_t capacity)
{
    if (data == nullptr || capacity < 0)
        return 0;
    auto* block = static_cast<std::uint8_t*>(data);
    if (!coreOpen || coreEffect == nullptr) {
        if (capacity < static_cast<std::int32_t>(csb::emptyBlockSize))
            return Refuse(block, capacity);
        std::memset(block, 0, csb::emptyBlockSize);
        return static_cast<std::int32_t>(csb::emptyBlockSize);
    }

    // The walk ends on this answer, whatever the core reports meanwhile.
    const auto cur = static_cast<std::int32_t>(Dispatch(effGetProgram, 0, 0, nullptr, 0.0f));
    // Read before the form is chosen, because the walk in WriteParameterForm selects every program
    // in turn and needs this number to return to.
    currentProgram.store(cur);
    if (HasFlag(effFlagsProgramChunks))
        return WriteCoreChunkForm(block, capacity);
    return WriteParameterForm(block, capacity, cur);
}

std::int32_t CPluginWrapper::WriteCoreChunkForm(std::uint8_t* block, std::int32_t capacity)
{
    void* chunk = nullptr;
    const VstIntPtr length = Dispatch(effGetChunk, 0, 0, &chunk, 0.0f);
    // A chunk that grew since the room was sized does not fit; a cut one
    // would restore garbage, so the room is left all zero instead.
    if (length < 0 || !csb::liesWithin(0, csb::coreChunkFormSize(static_cast<std::uint64_t>(length)),
                                       static_cast<std::uint64_t>(capacity)))
        return Refuse(block, capacity);

    const auto bytes = static_cast<std::size_t>(length);
    // A core that reports a length but gives no pointer gets that many zero bytes, which keeps the
    // trailer at its place.
    if (chunk != nullptr && bytes != 0)
        std::memcpy(block, chunk, bytes);
    else if (bytes != 0)
        std::memset(block, 0, bytes);
    // Both trailer values carry the tag in this form; the parameter form keeps the current program
    // in the second one.
    csb::writeInt32(block + bytes, csb::coreChunkFormTag);
    csb::writeInt32(block + bytes + csb::valueSize, csb::coreChunkFormTag);
    return static_cast<std::int32_t>(bytes + csb::trailerSize);
}

std::int32_t CPluginWrapper::WriteParameterForm(std::uint8_t* block, std::int32_t capacity, std::int32_t cur)
{
    const std::int32_t numParams = coreEffect->numParams;
    const std::int32_t numPrograms = coreEffect->numPrograms;
    const std::uint64_t bytes = ParameterFormBytes(numParams, numPrograms);
    // Tested before the walk starts, so a refusal leaves the core's selected program alone.
    if (bytes > static_cast<std::uint64_t>(capacity))
        return Refuse(block, capacity);

    // The walk switches the core's program, so audio blocks are kept away from the core until the
    // old program is selected again.
    BeginChunkWork();
    csb::writeInt32(block + csb::numParamsOffset, numParams);
    csb::writeInt32(block + csb::numProgramsOffset, numPrograms);
    std::uint8_t* at = block + csb::firstProgramOffset;
    for (std::int32_t program = 0; program < numPrograms; ++program) {
        Dispatch(effSetProgram, 0, program, nullptr, 0.0f);
        // Zeroed for each program, so a short name does not carry over letters from the one
        // before. Only the first programNameSize bytes go into the block.
        char name[kProgramNameRoom] = {};
        Dispatch(effGetProgramName, 0, 0, name, 0.0f);
        std::memcpy(at, name, csb::programNameSize);
        at += csb::programNameSize;
        for (std::int32_t parameter = 0; parameter < numParams; ++parameter, at += csb::valueSize)
            csb::writeFloat(at, GetParameter(parameter));
    }
    // Puts back the program that was selected before the walk.
    Dispatch(effSetProgram, 0, cur, nullptr, 0.0f);
    // After the loops this position is just past the last value, which is where the trailer
    // begins.
    csb::writeInt32(at, csb::parameterFormTag);
    csb::writeInt32(at + csb::valueSize, cur);
    EndChunkWork();
    return static_cast<std::int32_t>(bytes);
}

void CPluginWrapper::SetChunk(const void* data, std::int32_t size)
{
    // Both forms end in a trailer, so a block below the smallest size is dropped before its tag is
    // looked for.
    if (data == nullptr || size < static_cast<std::int32_t>(csb::smallestRestorableSize) || !coreOpen
        || coreEffect == nullptr)
        return;
    const auto* block = static_cast<const std::uint8_t*>(data);
    const auto blockSize = static_cast<std::uint64_t>(size);
    // The stored tag chooses the way of restoring, not the core's flag, so a core that takes
    // chunks can still be given a parameter form.
    const csb::Form form = csb::formOfTag(csb::formTagOf(block, blockSize));
    if (form == csb::Form::notRestorable)
        return;
    // A core's own chunk means nothing to a core that takes none.
    if (form == csb::Form::coreChunk && !HasFlag(effFlagsProgramChunks))
        return;
    if (form == csb::Form::coreChunk && HasFlag(effFlagsProgramChunks)) {
        // The core gets only its own bytes: the length passed on leaves out the trailer.
        Dispatch(effSetChunk, 0, size - static_cast<std::int32_t>(csb::trailerSize), const_cast<std::uint8_t*>(block),
                 0.0f);
        return;
    }
    RestoreParameterForm(block, size);
}

void CPluginWrapper::RestoreParameterForm(const std::uint8_t* block, std::int32_t size)
{
    const auto blockSize = static_cast<std::uint64_t>(size);
    const std::int32_t cur = csb::storedCurrentProgramOf(block, blockSize);
    // Stored at once, although the core itself is moved to this program only after the walk.
    currentProgram.store(cur);

    BeginChunkWork();
    const std::int32_t storedParams = csb::readInt32(block + csb::numParamsOffset);
    const std::int32_t storedPrograms = csb::readInt32(block + csb::numProgramsOffset);
    const std::int32_t corePrograms = coreEffect->numPrograms;
    const std::int32_t coreParams = coreEffect->numParams;
    // The smaller count wins on each side: a block of 8 programs with 10 parameters, given to a
    // core of 4 programs with 12 parameters, restores at most 4 programs and the first 10
    // parameters of each.
    const std::int32_t wantedPrograms = storedPrograms < corePrograms ? storedPrograms : corePrograms;
    const std::int32_t params = storedParams < coreParams ? storedParams : coreParams;
    // Only program records that lie wholly inside the block are read.
    const std::int32_t programs = csb::restorableProgramCount(blockSize, storedParams, wantedPrograms);
    for (std::int32_t program = 0; program < programs; ++program) {
        // Offsets are worked out from storedParams and not from the smaller params, because the
        // records are spaced by the count they were written with.
        const std::uint8_t* record = block + csb::programRecordOffset(storedParams, program);
        // The extra byte ends a name that fills its whole field without a terminating zero.
        char name[csb::programNameSize + 1] = {};
        std::memcpy(name, record, csb::programNameSize);
        // The program has to be selected first, because the name and the values that follow go to
        // the program in use.
        Dispatch(effSetProgram, 0, program, nullptr, 0.0f);
        Dispatch(effSetProgramName, 0, 0, name, 0.0f);
        for (std::int32_t parameter = 0; parameter < params; ++parameter)
            SetParameter(parameter,
                         csb::readFloat(block + csb::parameterValueOffset(storedParams, program, parameter)));
    }
    EndChunkWork();

    // The flag drops and rises again here, so an audio block may run between the walk and the
    // final program change.
    BeginChunkWork();
    // The walk leaves the last restored program selected, so the stored one is chosen afterwards.
    Dispatch(effSetProgram, 0, cur, nullptr, 0.0f);
    EndChunkWork();
}
