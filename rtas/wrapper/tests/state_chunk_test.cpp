/*
 * Checks how the wrapper saves a core's state into a block and restores it. A core without chunks
 * is stored in the parameter form: two counts, a record of name and values per program, a tag and
 * the current program. A core with chunks is stored as its own bytes followed by two tags. Saving
 * asks GetChunkSize for the size and then lets GetChunk fill the room; SetChunk reads a block
 * back. Walking the programs changes the core's selection, so the tests check that it ends on the
 * right program and that chunkWork is raised meanwhile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "vst2/core_state_block.h"
#include "wrapper_test_support.h"

namespace csb = coreStateBlock;

namespace {

using Bytes = std::vector<std::uint8_t>;
// Not zero, so that zeros written past the end of a block are noticed as well.
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

class StateChunk : public WrapperTest
{
protected:
    // A parameter-form core: 2 programs; parameters at 0.1, 0.2, ...
    probe::Shape ParameterCore(VstInt32 params = 3, VstInt32 programs = 2)
    {
        probe::Shape shape;
        shape.numParams = params;
        shape.numPrograms = programs;
        shape.parameters.resize(static_cast<std::size_t>(params));
        for (VstInt32 i = 0; i < params; ++i)
            shape.parameters[i].initialValue = 0.1f * static_cast<float>(i + 1);
        return shape;
    }
    probe::Shape ChunkCore(std::size_t length)
    {
        probe::Shape shape;
        // This flag is what makes the wrapper choose the core chunk form over the parameter form.
        shape.flags |= effFlagsProgramChunks;
        shape.chunkBytes.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            shape.chunkBytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return shape;
    }
    // The block GetChunk (data) writes, with guard bytes behind the room.
    Bytes Save(CPluginWrapper& wrapper, std::int32_t* reported = nullptr)
    {
        // GetChunk takes no size, so GetChunkSize has to be called first on the same wrapper.
        std::int32_t size = 0;
        wrapper.GetChunkSize(&size);
        if (reported)
            *reported = size;
        // A negative size must become 0 before the cast, which would otherwise turn it into a huge
        // length. The room then holds just the guard bytes.
        Bytes room(static_cast<std::size_t>(size > 0 ? size : 0) + kGuardBytes, kGuard);
        wrapper.GetChunk(room.data());
        return room;
    }
    std::vector<probe::Call> CallsOf(probe::CallKind kind)
    {
        std::vector<probe::Call> found;
        for (const probe::Call& call : probe::callsOf(Probe()))
            if (call.kind == kind)
                found.push_back(call);
        return found;
    }
    // Keeps repeated selections and their order, because the last one decides which program the
    // core is left on.
    std::vector<VstIntPtr> ProgramSelections()
    {
        std::vector<VstIntPtr> found;
        for (const probe::Call& call : DispatcherCalls())
            if (call.opcode == effSetProgram)
                found.push_back(call.value);
        return found;
    }
};

// The first argument after the room is the offset of the first byte that must be untouched, which
// is the block's reported size.
bool GuardIntact(const Bytes& room, std::size_t from)
{
    for (std::size_t i = from; i < room.size(); ++i)
        if (room[i] != kGuard)
            return false;
    return true;
}

// Different in every program, so that each program's values are sent.
float StoredValue(float base, std::int32_t program, std::int32_t parameter)
{
    // Base 0.6, program 1 and parameter 3 give about 0.6 + 0.03 + 0.1 = 0.73.
    return base + 0.01f * static_cast<float>(parameter) + 0.1f * static_cast<float>(program);
}

// Builds a block without the wrapper, so that restoring is tested apart from saving. For 3
// parameters and 2 programs the counts fill bytes 0 to 7, the two records of 64 + 3 × 4 = 76 bytes
// start at 8 and 84, the tag lies at 160 and the current program at 164.
Bytes ParameterBlock(std::int32_t params, std::int32_t programs, std::int32_t current, float value,
                     std::int32_t tag = csb::parameterFormTag)
{
    // The bytes start as zeros, so the rest of each name field behind the short text is zero too.
    Bytes block(csb::parameterFormSize(params, programs));
    csb::writeInt32(block.data(), params);
    csb::writeInt32(block.data() + 4, programs);
    for (std::int32_t p = 0; p < programs; ++p) {
        std::uint8_t* record = block.data() + csb::programRecordOffset(params, p);
        std::snprintf(reinterpret_cast<char*>(record), 64, "Stored%d", p);
        for (std::int32_t j = 0; j < params; ++j)
            csb::writeFloat(block.data() + csb::parameterValueOffset(params, p, j), StoredValue(value, p, j));
    }
    csb::writeInt32(block.data() + block.size() - 8, tag);
    csb::writeInt32(block.data() + block.size() - 4, current);
    return block;
}

TEST_F(StateChunk, ParameterFormWalksEveryProgramAndEndsOnTheCurrentOne)
{
    auto wrapper = LoadedWrapper(ParameterCore());
    // Selected through the wrapper and not the probe, so that both know program 1 is current
    // before the save.
    wrapper->Dispatch(effSetProgram, 0, 1, nullptr, 0.0f);
    probe::clearCalls(Probe());
    std::int32_t size = 0;
    const Bytes room = Save(*wrapper, &size);

    // Two records of 76 bytes, 8 bytes of counts and 8 of tail: 152 + 16 = 168.
    EXPECT_EQ(size, 168);
    EXPECT_TRUE(GuardIntact(room, 168));
    EXPECT_EQ(csb::readInt32(room.data()), 3);
    EXPECT_EQ(csb::readInt32(room.data() + 4), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(room.data() + 8), "Program0");
    EXPECT_STREQ(reinterpret_cast<const char*>(room.data() + csb::programRecordOffset(3, 1)), "Program1");
    EXPECT_EQ(csb::readFloat(room.data() + csb::parameterValueOffset(3, 1, 2)), 0.3f);
    EXPECT_EQ(csb::readInt32(room.data() + 160), 0x2001);
    EXPECT_EQ(csb::readInt32(room.data() + 164), 1);
    // The walk visits 0 and 1, then selects the original program once more, even though the core
    // already happens to be on it.
    EXPECT_EQ(ProgramSelections(), (std::vector<VstIntPtr>{0, 1, 1}));
    EXPECT_EQ(wrapper->currentProgram.load(), 1);
    EXPECT_EQ(probe::currentProgram(Probe()), 1);
    EXPECT_EQ(wrapper->chunkWork.load(), 0);
}

TEST_F(StateChunk, TheParameterFormIsBigEndianByteForByte)
{
    auto wrapper = LoadedWrapper(ParameterCore(3, 2));
    // The probe keeps one set of values for all programs, so this 0.5 turns up in both records.
    probe::setParameterValue(Probe(), 0, 0.5f);
    wrapper->Dispatch(effSetProgram, 0, 1, nullptr, 0.0f);
    const Bytes room = Save(*wrapper);

    // Compares raw bytes and avoids the csb readers: a reader and a writer sharing the same wrong
    // byte order would agree with each other.
    const std::uint8_t counts[] = {0, 0, 0, 3, 0, 0, 0, 2};
    EXPECT_EQ(std::memcmp(room.data(), counts, sizeof counts), 0);
    // 0.5 as a 32-bit float is 0x3F000000, stored with the high byte first.
    const std::uint8_t half[] = {0x3F, 0, 0, 0};
    // Program 0's values begin at 8 + 64 = 72, and program 1's one record of 76 bytes later, at
    // 148.
    EXPECT_EQ(std::memcmp(room.data() + 72, half, sizeof half), 0);  // program 0, parameter 0
    EXPECT_EQ(std::memcmp(room.data() + 148, half, sizeof half), 0); // program 1, parameter 0
    const std::uint8_t tail[] = {0, 0, 0x20, 0x01, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(room.data() + 160, tail, sizeof tail), 0);
}

TEST_F(StateChunk, AHandWrittenBlockRestoresByItsBytes)
{
    // The core has two programs although the block holds one record, so that the stored current
    // program 1 can be selected.
    auto wrapper = LoadedWrapper(ParameterCore(1, 2));
    // 8 bytes of counts, 64 of name, 4 for the value and 8 of tail make 84.
    Bytes block(84, 0); // one parameter, one program
    const std::uint8_t head[] = {0, 0, 0, 1, 0, 0, 0, 1, 'H', 'i'};
    std::memcpy(block.data(), head, sizeof head);
    // 0x3F400000 is 0.75.
    const std::uint8_t threeQuarters[] = {0x3F, 0x40, 0, 0};
    std::memcpy(block.data() + 72, threeQuarters, sizeof threeQuarters);
    const std::uint8_t tail[] = {0, 0, 0x20, 0x00, 0, 0, 0, 1}; // the older tag, program 1
    std::memcpy(block.data() + 76, tail, sizeof tail);
    probe::clearCalls(Probe());

    wrapper->SetChunk(block.data(), static_cast<std::int32_t>(block.size()));

    EXPECT_EQ(probe::parameterValue(Probe(), 0), 0.75f);
    EXPECT_EQ(probe::programName(Probe(), 0), "Hi");
    // Program 0 is selected to restore the one record, then program 1 because the tail names it.
    EXPECT_EQ(ProgramSelections(), (std::vector<VstIntPtr>{0, 1}));
    EXPECT_EQ(wrapper->currentProgram.load(), 1);
}

TEST_F(StateChunk, CoreChunkFormIsTheChunkAndTwoTags)
{
    auto wrapper = LoadedWrapper(ChunkCore(100));
    std::int32_t size = 0;
    const Bytes room = Save(*wrapper, &size);
    // The 100 chunk bytes plus two tags of 4 bytes.
    EXPECT_EQ(size, 108);
    EXPECT_TRUE(GuardIntact(room, 108));
    const Bytes& chunk = probe::shapeOf(Probe()).chunkBytes;
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), room.begin()));
    const std::uint8_t tail[] = {0, 0, 0x30, 0, 0, 0, 0x30, 0};
    EXPECT_EQ(std::memcmp(room.data() + 100, tail, sizeof tail), 0);

    probe::clearCalls(Probe());
    // A marker: this form stores no program number, so a restore must leave the 5 alone.
    wrapper->currentProgram.store(5);
    wrapper->SetChunk(room.data(), 108);
    EXPECT_EQ(wrapper->currentProgram.load(), 5);
    const auto calls = DispatcherCalls();
    // One call and no more, so restoring a chunk selects no program.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].opcode, effSetChunk);
    // The core gets its own 100 bytes without the 8 bytes of tags.
    EXPECT_EQ(calls[0].value, 100);
    EXPECT_EQ(calls[0].byteCount, 100u);
    EXPECT_EQ(std::memcmp(calls[0].bytes, chunk.data(), 100), 0);
}

TEST_F(StateChunk, ChunksWithoutBytesAreZeroOrJustTheTags)
{
    probe::Shape empty = ChunkCore(0);
    empty.chunk = probe::ChunkAnswer::Empty;
    auto wrapper = LoadedWrapper(empty);
    Bytes room = Save(*wrapper);
    // With a length of 0 the tags move to the very start of the block.
    EXPECT_EQ(csb::readInt32(room.data()), 0x3000);
    EXPECT_EQ(csb::readInt32(room.data() + 4), 0x3000);
    EXPECT_TRUE(GuardIntact(room, 8));

    probe::Shape nullAddress = ChunkCore(0);
    nullAddress.chunk = probe::ChunkAnswer::NullAddress;
    // The core claims 12 bytes but gives no address for them. The block keeps the claimed length,
    // filled with zeros, and the tags follow at 12 and 16, for 20 bytes in all.
    nullAddress.chunkNullLength = 12;
    wrapper = LoadedWrapper(nullAddress);
    room = Save(*wrapper);
    EXPECT_TRUE(std::all_of(room.begin(), room.begin() + 12, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(csb::readInt32(room.data() + 12), 0x3000);
    EXPECT_EQ(csb::readInt32(room.data() + 16), 0x3000);
    EXPECT_TRUE(GuardIntact(room, 20));
}

TEST_F(StateChunk, WithoutACoreTheBlockIsEightZeroBytes)
{
    CPluginWrapper wrapper(nullptr);
    std::int32_t size = 0;
    const Bytes room = Save(wrapper, &size);
    EXPECT_EQ(size, 8);
    // All eight bytes are zero, so the tags that end a normal block are missing too.
    EXPECT_TRUE(std::all_of(room.begin(), room.begin() + 8, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(GuardIntact(room, 8));
    // A well-formed block, so it is the missing core that makes SetChunk do nothing.
    const Bytes block = ParameterBlock(1, 1, 0, 0.5f);
    wrapper.SetChunk(block.data(), static_cast<std::int32_t>(block.size()));
    EXPECT_EQ(wrapper.currentProgram.load(), 0);
}

TEST_F(StateChunk, UnrestorableBlocksAreIgnored)
{
    auto wrapper = LoadedWrapper(ParameterCore());
    const Bytes good = ParameterBlock(3, 2, 1, 0.5f);
    Bytes badTag = good;
    // One above the tag that saving writes. 0x2001 and the older 0x2000 are accepted, this one is
    // not.
    csb::writeInt32(badTag.data() + badTag.size() - 8, 0x2002);
    // The short cases pass the good block with a smaller size, so the decision must rest on the
    // size argument and not on the bytes.
    const std::pair<const Bytes*, std::int32_t> cases[] = {
        {&good, -5}, {&good, 0}, {&good, 4}, {&good, 11}, {&badTag, static_cast<std::int32_t>(badTag.size())}};
    for (const auto& [block, size] : cases) {
        probe::clearCalls(Probe());
        wrapper->SetChunk(block->data(), size);
        EXPECT_TRUE(probe::callsOf(Probe()).empty()) << size;
        EXPECT_EQ(wrapper->chunkWork.load(), 0);
        // The good block names program 1 in its tail, so staying at 0 shows that no part of it was
        // applied.
        EXPECT_EQ(wrapper->currentProgram.load(), 0);
    }
}

TEST_F(StateChunk, RestoreSkipsALockedParameterAndEndsOnTheStoredProgram)
{
    for (std::int32_t tag : {csb::parameterFormTag, csb::olderParameterFormTag}) {
        auto wrapper = LoadedWrapper(ParameterCore(4, 2));
        probe::HostRequest lock;
        lock.opcode = audioMasterAutomate;
        lock.index = 2;
        // A value outside 0 to 1 in an automate request locks the parameter, here number 2.
        lock.opt = 7.0f;
        probe::callHost(Probe(), lock);
        probe::clearCalls(Probe());
        const Bytes block = ParameterBlock(4, 2, 1, 0.6f, tag);

        wrapper->SetChunk(block.data(), static_cast<std::int32_t>(block.size()));

        std::vector<VstInt32> written;
        for (const probe::Call& call : CallsOf(probe::CallKind::SetParameter))
            written.push_back(call.index);
        // Index 2 is missing from both programs. The others appear twice because StoredValue
        // differs between programs, so the second pass finds them changed again.
        EXPECT_EQ(written, (std::vector<VstInt32>{0, 1, 3, 0, 1, 3})) << tag;
        EXPECT_EQ(ProgramSelections(), (std::vector<VstIntPtr>{0, 1, 1}));
        // Still the starting value, 0.1 × 3.
        EXPECT_EQ(probe::parameterValue(Probe(), 2), 0.3f);
        // The probe shares its values between programs, so what remains is the value of the last
        // record, program 1.
        EXPECT_EQ(probe::parameterValue(Probe(), 3), StoredValue(0.6f, 1, 3));
        EXPECT_EQ(probe::programName(Probe(), 1), "Stored1");
        EXPECT_EQ(wrapper->currentProgram.load(), 1);
    }
}

TEST_F(StateChunk, UnchangedValuesAreNotSentAgain)
{
    auto wrapper = LoadedWrapper(ParameterCore(3, 2));
    const Bytes saved = Save(*wrapper);
    probe::clearCalls(Probe());
    wrapper->SetChunk(saved.data(), 168);
    // Values are compared with what the core holds before they are sent, so restoring an unchanged
    // state writes no parameter.
    EXPECT_TRUE(CallsOf(probe::CallKind::SetParameter).empty());
    std::vector<VstInt32> opcodes = Opcodes();
    // Names are not filtered in this way: both are sent although they are unchanged.
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), effSetProgramName), 2);
    EXPECT_EQ(ProgramSelections(), (std::vector<VstIntPtr>{0, 1, 0}));
}

TEST_F(StateChunk, ACoreRefreshingOnEveryProgramChangeStillEndsOnTheRightProgram)
{
    probe::Shape shape = ParameterCore(2, 3);
    // The core now asks for a display refresh in the middle of the wrapper's own program walk. If
    // that disturbed the remembered program, the walk would end in the wrong place.
    shape.updateDisplayOnProgramChange = true;
    auto wrapper = LoadedWrapper(shape);
    wrapper->Dispatch(effSetProgram, 0, 1, nullptr, 0.0f);
    callback.refreshes = 0;

    const Bytes saved = Save(*wrapper);
    const std::size_t end = csb::parameterFormSize(2, 3);
    // The stored program must be 1, the one selected before the save, and not 2, the last one the
    // walk visited.
    EXPECT_EQ(csb::readInt32(saved.data() + end - 4), 1);
    EXPECT_EQ(probe::currentProgram(Probe()), 1);
    // Three programs in the walk and the final selection make four program changes, with a refresh
    // for each.
    EXPECT_EQ(callback.refreshes, 4);

    const Bytes block = ParameterBlock(2, 3, 2, 0.5f);
    wrapper->SetChunk(block.data(), static_cast<std::int32_t>(block.size()));
    EXPECT_EQ(probe::currentProgram(Probe()), 2);
    EXPECT_EQ(wrapper->currentProgram.load(), 2);
}

TEST_F(StateChunk, StoredCountsBeyondTheCoresAreSteppedOver)
{
    auto wrapper = LoadedWrapper(ParameterCore(2, 1));
    probe::clearCalls(Probe());
    // The block has 5 parameters and 3 programs, the core 2 and 1. Records must still be found
    // with the stored count, at 64 + 5 × 4 = 84 bytes each, while writes stop at the core's own
    // counts.
    const Bytes block = ParameterBlock(5, 3, 0, 0.7f);
    wrapper->SetChunk(block.data(), static_cast<std::int32_t>(block.size()));
    std::vector<VstInt32> written;
    for (const probe::Call& call : CallsOf(probe::CallKind::SetParameter))
        written.push_back(call.index);
    EXPECT_EQ(written, (std::vector<VstInt32>{0, 1}));
    // One selection for the single program restored and one for the stored current program, which
    // is 0 as well.
    EXPECT_EQ(ProgramSelections(), (std::vector<VstIntPtr>{0, 0}));
    EXPECT_EQ(probe::parameterValue(Probe(), 1), StoredValue(0.7f, 0, 1));
}

// Blocks whose counts call for more than they hold restore only the records
// that lie inside them.
TEST_F(StateChunk, CountsCallingForMoreBytesReadOnlyInsideTheBlock)
{
    struct Case
    {
        const char* name;
        // The first two are what the header claims; recordsPresent is how many records the block
        // really holds.
        std::int32_t storedParams, storedPrograms, recordsPresent;
        // How many programs the walk should visit, not counting the final selection.
        std::size_t expectedPrograms;
    };
    // The first block claims 5 programs but ends after 2. In the second, a record needs 64 + 4 ×
    // 0x3FFFFFFF bytes, which in 32 bits would wrap to 60 and look small. With a negative count no
    // record may be read, although two are present.
    const Case cases[] = {
        {"MoreProgramsThanPresent", 3, 5, 2, 2},
        {"HugeParameterCount", 0x3FFFFFFF, 2, 0, 0},
        {"NegativeParameterCount", -4, 2, 2, 0},
        {"NegativeProgramCount", 3, -1, 2, 0},
    };
    for (const Case& c : cases) {
        auto wrapper = LoadedWrapper(ParameterCore(3, 5));
        // The header's count may be impossible to lay out, so such blocks are built with 3
        // parameters and get the claimed count written over it afterwards.
        const std::int32_t laidOut = c.storedParams >= 0 && c.storedParams < 1000 ? c.storedParams : 3;
        Bytes block = ParameterBlock(laidOut, c.recordsPresent, 4, 0.9f);
        csb::writeInt32(block.data(), c.storedParams);
        csb::writeInt32(block.data() + 4, c.storedPrograms);
        // Exactly as big as it says: nothing to read past.
        Bytes exact(block.begin(), block.end());
        probe::clearCalls(Probe());
        wrapper->SetChunk(exact.data(), static_cast<std::int32_t>(exact.size()));
        const auto selections = ProgramSelections();
        // The extra one is the final selection, which takes place even if no record could be read.
        ASSERT_EQ(selections.size(), c.expectedPrograms + 1) << c.name;
        // The core has five programs, so the stored 4 is a valid choice.
        EXPECT_EQ(selections.back(), 4) << c.name;
    }
}

// A core's own chunk means nothing to a core that takes none: read as
// counts it would set garbage and select the tag as a program.
TEST_F(StateChunk, ACoreChunkBlockIntoAParameterCoreIsIgnored)
{
    auto wrapper = LoadedWrapper(ParameterCore(3, 3));
    Bytes block(108, 0);
    csb::writeInt32(block.data(), 1);      // would be read as one parameter
    csb::writeInt32(block.data() + 4, 1000); // and a thousand programs
    csb::writeInt32(block.data() + 100, csb::coreChunkFormTag);
    // This is the place where the parameter form keeps its current program; the tag read as a
    // number would be 12288.
    csb::writeInt32(block.data() + 104, csb::coreChunkFormTag);
    probe::clearCalls(Probe());
    // Any value the block could not supply will do; it must survive the call.
    wrapper->currentProgram.store(2);
    wrapper->SetChunk(block.data(), 108);
    EXPECT_TRUE(probe::callsOf(Probe()).empty());
    EXPECT_EQ(wrapper->currentProgram.load(), 2);
    EXPECT_EQ(wrapper->chunkWork.load(), 0);
}

TEST_F(StateChunk, ProgramNamesReachTheCoreTerminatedWithin64Bytes)
{
    auto wrapper = LoadedWrapper(ParameterCore(1, 1));
    Bytes block = ParameterBlock(1, 1, 0, 0.5f);
    // The next byte after the field is the first of the value 0.5, 0x3F and not zero. A pointer
    // straight into the block would let the text run on, so the core has to be given a terminated
    // copy.
    std::memset(block.data() + 8, 'N', 64); // no terminating zero in the field
    probe::clearCalls(Probe());
    wrapper->SetChunk(block.data(), static_cast<std::int32_t>(block.size()));
    int named = 0;
    for (const probe::Call& call : DispatcherCalls()) {
        if (call.opcode == effSetProgramName) {
            // All 64 characters survive; the terminator takes none of their places.
            EXPECT_EQ(probe::recordedText(call), std::string(64, 'N'));
            ++named;
        }
    }
    EXPECT_EQ(named, 1);
}

TEST_F(StateChunk, AGrownCoreChunkNeverOverrunsTheRoom)
{
    auto wrapper = LoadedWrapper(ChunkCore(100));
    std::int32_t size = 0;
    wrapper->GetChunkSize(&size);
    ASSERT_EQ(size, 108);
    // The core's chunk grows between the two steps of a save. The caller's room was made for 108
    // bytes, while a full block would now need 308.
    probe::shapeOf(Probe()) = ChunkCore(300);

    Bytes room(108 + kGuardBytes, kGuard);
    wrapper->GetChunk(room.data());
    EXPECT_TRUE(GuardIntact(room, 108));
    // A chunk that no longer fits is not cut short. The promised 108 bytes are zeroed, so no tag
    // remains that would let half a chunk pass as a complete one.
    EXPECT_TRUE(std::all_of(room.begin(), room.begin() + 108, [](std::uint8_t b) { return b == 0; }));

    Bytes fixed(50 + kGuardBytes, kGuard);
    // Here the caller states the room. 0 means the block did not fit, and a success returns the
    // size written, as the next call shows.
    EXPECT_EQ(wrapper->GetChunkWithin(fixed.data(), 50), 0);
    EXPECT_TRUE(GuardIntact(fixed, 50));
    Bytes enough(308 + kGuardBytes, kGuard);
    EXPECT_EQ(wrapper->GetChunkWithin(enough.data(), 308), 308);
    EXPECT_TRUE(GuardIntact(enough, 308));
    // The second tag fills the last 4 of the 308 bytes, so a room of exactly the right size is
    // enough.
    EXPECT_EQ(csb::readInt32(enough.data() + 304), 0x3000);
}

TEST_F(StateChunk, OverflowingParameterCountsWriteNothingBeyondTheBlock)
{
    struct Case
    {
        VstInt32 params, programs;
        // The first row gives 4 × 2 × (-20 + 16) + 16 = -16. In the second, 4 × (0x40000000 + 16)
        // + 16 is 2^32 + 80, of which 32 bits keep 80. In the last, N + 16 is 0, so 16 is left.
        std::int32_t reported;
    };
    // 4 × M × (N + 16) + 16 in 32 bits: negative, or wrapped to a small size.
    const Case cases[] = {{-20, 2, -16}, {0x40000000, 1, 80}, {3, -2, -136}, {-16, 5, 16}};
    for (const Case& c : cases) {
        probe::Shape shape;
        // The probe is loaded with counts it can really hold. The extreme ones are put into its
        // effect record afterwards, where the wrapper meets them.
        shape.numParams = c.params > 64 ? 1 : (c.params > 0 ? c.params : 0);
        shape.numPrograms = c.programs > 0 ? c.programs : 0;
        auto wrapper = LoadedWrapper(shape);
        probe::effectOf(Probe())->numParams = c.params;
        probe::effectOf(Probe())->numPrograms = c.programs;
        std::int32_t size = 0;
        const Bytes room = Save(*wrapper, &size);
        EXPECT_EQ(size, c.reported) << c.params << " " << c.programs;
        // For a negative size nothing at all may be written, so the guard check starts at byte 0.
        const std::size_t inside = static_cast<std::size_t>(size > 0 ? size : 0);
        EXPECT_TRUE(GuardIntact(room, inside)) << c.params << " " << c.programs;
        EXPECT_EQ(wrapper->chunkWork.load(), 0);
    }
}

// Notes, for every core call, whether chunkWork was raised at that moment.
class FlagWatchingWrapper : public CPluginWrapper
{
public:
    using CPluginWrapper::CPluginWrapper;
    // Parameter reads and writes do not pass through the dispatcher and have no opcode. Negative
    // numbers keep them apart from the real opcodes in the same list.
    static constexpr VstInt32 kGetParameterCall = -1;
    static constexpr VstInt32 kSetParameterCall = -2;

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override
    {
        // Noted before forwarding, so the flag is seen as it stood when the call began.
        Note(opcode);
        return CPluginWrapper::Dispatch(opcode, index, value, ptr, opt);
    }
    float RawGetParameter(std::int32_t index) override
    {
        Note(kGetParameterCall);
        return CPluginWrapper::RawGetParameter(index);
    }
    void RawSetParameter(std::int32_t index, float value) override
    {
        Note(kSetParameterCall);
        CPluginWrapper::RawSetParameter(index, value);
    }
    // The calls of the given kind, each as raised (true) or not.
    std::vector<bool> RaisedDuring(VstInt32 call) const
    {
        std::vector<bool> found;
        for (const auto& [seenCall, raised] : seen)
            if (seenCall == call)
                found.push_back(raised);
        return found;
    }
    // In call order. Public so that a test can empty it between a save and a restore.
    std::vector<std::pair<VstInt32, bool>> seen;

private:
    void Note(VstInt32 call) { seen.emplace_back(call, chunkWork.load() != 0); }
};

// False for an empty list: all_of is true when there is nothing to check, so a walk that made no
// calls would otherwise pass.
bool AllRaised(const std::vector<bool>& raised)
{
    return !raised.empty() && std::all_of(raised.begin(), raised.end(), [](bool r) { return r; });
}

// Refuses an empty list too, since none_of is also true for one.
bool NoneRaised(const std::vector<bool>& raised)
{
    return !raised.empty() && std::none_of(raised.begin(), raised.end(), [](bool r) { return r; });
}

TEST_F(StateChunk, OnlyTheProgramWalksRunUnderChunkWork)
{
    using W = FlagWatchingWrapper;
    probe::nextShape() = ParameterCore(3, 2);
    W wrapper(nullptr);
    wrapper.LoadCore(kCoreFileName);
    const Bytes saved = Save(wrapper);
    // Asking for the current program happens before the walk, so audio need not be held off for
    // it.
    EXPECT_TRUE(NoneRaised(wrapper.RaisedDuring(effGetProgram)));
    EXPECT_TRUE(AllRaised(wrapper.RaisedDuring(effSetProgram)));
    EXPECT_TRUE(AllRaised(wrapper.RaisedDuring(effGetProgramName)));
    EXPECT_TRUE(AllRaised(wrapper.RaisedDuring(W::kGetParameterCall)));

    wrapper.seen.clear();
    const Bytes block = ParameterBlock(3, 2, 1, 0.8f);
    wrapper.SetChunk(block.data(), static_cast<std::int32_t>(block.size()));
    // Two programs and the final selection, which must also happen before the flag is lowered.
    EXPECT_EQ(wrapper.RaisedDuring(effSetProgram), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(AllRaised(wrapper.RaisedDuring(effSetProgramName)));
    EXPECT_TRUE(AllRaised(wrapper.RaisedDuring(W::kSetParameterCall)));
    EXPECT_EQ(wrapper.chunkWork.load(), 0);

    probe::nextShape() = ChunkCore(20);
    W chunkCore(nullptr);
    chunkCore.LoadCore(kCoreFileName);
    const Bytes chunk = Save(chunkCore);
    // 20 chunk bytes and 8 bytes of tags.
    chunkCore.SetChunk(chunk.data(), 28);
    // Asked for twice in a save, once to learn the size and once to fetch the bytes. No program is
    // changed for either, so the flag stays down.
    EXPECT_EQ(chunkCore.RaisedDuring(effGetChunk), (std::vector<bool>{false, false}));
    EXPECT_EQ(chunkCore.RaisedDuring(effSetChunk), std::vector<bool>{false});
    EXPECT_TRUE(NoneRaised(chunkCore.RaisedDuring(effGetProgram)));
}

TEST_F(StateChunk, ASaveWaitsForARunningProcessingCall)
{
    probe::nextShape() = ParameterCore(2, 2);
    BlockingWrapper wrapper(nullptr);
    wrapper.LoadCore(kCoreFileName);
    std::int32_t size = 0;
    // Done before the render starts, so that GetChunk is the one step of the save that has to
    // wait.
    wrapper.GetChunkSize(&size);
    probe::clearCalls(Probe());
    float samples[2][4] = {};
    float* channels[2] = {samples[0], samples[1]};

    std::thread audio([&] { wrapper.ProcessCore(channels, channels, 4); });
    // The render must be inside the wrapper before the save begins, or there would be nothing to
    // wait for.
    while (!wrapper.entered.load()) {
    }
    Bytes room(static_cast<std::size_t>(size));
    std::atomic<bool> saved{false};
    std::thread main([&] {
        wrapper.GetChunk(room.data());
        saved.store(true);
    });
    // The save raises chunkWork first and then waits for the render. Looking at saved as well ends
    // the loop if the save finishes without waiting.
    while (wrapper.chunkWork.load() == 0 && !saved.load()) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(saved.load()); // the save is still waiting
    // Comes before the joins, since the held render and the save waiting for it cannot finish
    // until then.
    wrapper.released.store(true);
    audio.join();
    main.join();

    const auto calls = probe::callsOf(Probe());
    // The size of the list stands for not found, as no call can have that index.
    std::size_t processedAt = calls.size(), firstSelection = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == probe::CallKind::ProcessReplacing)
            processedAt = i;
        if (calls[i].kind == probe::CallKind::Dispatcher && calls[i].opcode == effSetProgram
            && firstSelection == calls.size())
            firstSelection = i;
    }
    ASSERT_LT(processedAt, calls.size());
    // Selecting a program while audio is still being rendered would change the sound, so the first
    // selection must come after the render.
    EXPECT_LT(processedAt, firstSelection);
    EXPECT_EQ(wrapper.chunkWork.load(), 0);
}

} // namespace
