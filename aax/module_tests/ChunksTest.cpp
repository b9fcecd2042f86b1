// The chunks of an instance: the SDK's controls chunk and "All ", the core
// state block, with its snapshot between GetChunkSize and GetChunk.
#include "ModuleTestSupport.h"

#include <cstring>

namespace moduletest {
namespace {

// The probe declares program chunks, so a state is its chunk followed by
// the tag 0x3000 twice, and each snapshot asks for the chunk twice.
void chunkingCore(std::vector<std::uint8_t> bytes)
{
    // The shape is taken up by the next core created, so this has to run before the instance is
    // made. A core that already exists is changed through probe::shapeOf() instead.
    probe::Shape& shape = probe::nextShape();
    shape.flags |= effFlagsProgramChunks;
    shape.chunkBytes = std::move(bytes);
}

// Builds the expected state block by appending the tag twice, four bytes each with the highest
// byte first. A chunk of 5 bytes gives a state of 5 + 8 = 13.
std::vector<std::uint8_t> stateOf(const std::vector<std::uint8_t>& chunk)
{
    std::vector<std::uint8_t> state = chunk;
    for (int i = 0; i < 2; ++i)
        state.insert(state.end(), {0x00, 0x00, 0x30, 0x00});
    return state;
}

class ChunksTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        chunkingCore({1, 2, 3, 4, 5});
        module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        core = probe::lastInstance();
        // Drops the calls made during creation, so chunkRequests() counts from the start of the
        // test body.
        probe::clearCalls(core);
    }

    AAX_IACFEffectParameters& parameters() { return *instance->parameters(); }
    int chunkRequests() { return countOf(opcodesOf(core), effGetChunk); }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

TEST_F(ChunksTest, IdentifiersByIndex)
{
    std::int32_t count = 0;
    ASSERT_EQ(parameters().GetNumberOfChunks(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 2);
    struct Case
    {
        std::int32_t index;
        AAX_CTypeID id;
        AAX_Result result;
    };
    const Case cases[] = {{0, kControlsChunk, AAX_SUCCESS},
                          {1, kStateChunk, AAX_SUCCESS},
                          {2, 0, AAX_ERROR_INVALID_CHUNK_INDEX},
                          {-1, 0, AAX_ERROR_INVALID_CHUNK_INDEX}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        // A starting value that is no expected result, so the failing cases prove that the
        // identifier is set to 0 and not left as it was.
        AAX_CTypeID id = 0x12345678;
        EXPECT_EQ(parameters().GetChunkIDFromIndex(c.index, &id), c.result);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(ChunksTest, UnknownIdentifiersGoToTheBaseAndFail)
{
    const AAX_CTypeID unknown = AAX_FourCC('x', 'y', 'z', 'w');
    std::uint32_t size = 0;
    EXPECT_EQ(parameters().GetChunkSize(unknown, &size), AAX_ERROR_INVALID_CHUNK_ID);
    // The storage is made of 64-bit words so that the chunk record laid over it is suitably
    // aligned.
    std::vector<std::uint64_t> record(16, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    EXPECT_EQ(parameters().GetChunk(unknown, chunk), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(parameters().SetChunk(unknown, chunk), AAX_ERROR_INVALID_CHUNK_ID);
    // An unknown identifier must be turned away without asking the core for its state.
    EXPECT_EQ(chunkRequests(), 0);
}

TEST_F(ChunksTest, GetChunkDeliversTheSnapshotOfTheLastGetChunkSize)
{
    std::uint32_t size = 0;
    ASSERT_EQ(parameters().GetChunkSize(kStateChunk, &size), AAX_SUCCESS);
    EXPECT_EQ(size, stateOf({1, 2, 3, 4, 5}).size());
    // One snapshot costs two requests, so the counts in this test tell how many snapshots were
    // taken.
    EXPECT_EQ(chunkRequests(), 2);

    const std::vector<std::uint8_t> second = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    // The live core now has a longer chunk. The second size query must replace the first snapshot:
    // 9 + 8 = 17 bytes instead of 13.
    probe::shapeOf(core).chunkBytes = second;
    ASSERT_EQ(parameters().GetChunkSize(kStateChunk, &size), AAX_SUCCESS);
    EXPECT_EQ(size, stateOf(second).size());
    EXPECT_EQ(chunkRequests(), 4);

    // Rounds the record's byte size up to whole words: 17 bytes would take (17 + 7) / 8 = 3 words.
    // GetChunk is handed no capacity, so the buffer has to come from the size just queried.
    std::vector<std::uint64_t> record((AAX_ChunkRecordSize(size) + 7) / 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    ASSERT_EQ(parameters().GetChunk(kStateChunk, chunk), AAX_SUCCESS);
    EXPECT_EQ(chunkRequests(), 4); // the snapshot, not a new state
    ASSERT_EQ(chunk->fSize, static_cast<std::int32_t>(size));
    const std::vector<std::uint8_t> data(chunk->fData, chunk->fData + chunk->fSize);
    EXPECT_EQ(data, stateOf(second));
}

TEST_F(ChunksTest, GetChunkAloneTakesItsOwnSnapshotAndLeavesNone)
{
    std::vector<std::uint64_t> record(64, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(parameters().GetChunk(kStateChunk, chunk), AAX_SUCCESS);
        // With no size query before it, each GetChunk takes a fresh snapshot, giving 2 requests
        // after the first round and 4 after the second. A snapshot kept from round one would leave
        // the count at 2.
        EXPECT_EQ(chunkRequests(), 2 * round); // no snapshot left from the round before
        const std::vector<std::uint8_t> data(chunk->fData, chunk->fData + chunk->fSize);
        EXPECT_EQ(data, stateOf({1, 2, 3, 4, 5}));
    }
}

// Of the record's header, chunk "All " writes only the length.
TEST_F(ChunksTest, TheStateChunkLeavesTheOtherHeaderFieldsAlone)
{
    std::uint32_t size = 0;
    ASSERT_EQ(parameters().GetChunkSize(kStateChunk, &size), AAX_SUCCESS);
    std::vector<std::uint64_t> record((AAX_ChunkRecordSize(size) + 7) / 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    // The pattern marks the header bytes, so a write to another field, even of zero, is noticed.
    std::memset(chunk, 0xA5, kAAX_ChunkHeaderSize);
    ASSERT_EQ(parameters().GetChunk(kStateChunk, chunk), AAX_SUCCESS);
    EXPECT_EQ(chunk->fSize, static_cast<std::int32_t>(size));
    const auto* header = reinterpret_cast<const std::uint8_t*>(chunk);
    // Skips the length, which relies on fSize being the first field of the record.
    for (std::size_t i = sizeof chunk->fSize; i < kAAX_ChunkHeaderSize; ++i)
        ASSERT_EQ(header[i], 0xA5) << i;
}

TEST_F(ChunksTest, SetChunkOfNoBytesChangesNothing)
{
    // Empty data is accepted as a success, yet neither a chunk nor a program change may reach the
    // core.
    ASSERT_EQ(instance->loadChunk(kStateChunk, {}), AAX_SUCCESS);
    const auto opcodes = opcodesOf(core);
    EXPECT_EQ(countOf(opcodes, effSetChunk), 0);
    EXPECT_EQ(countOf(opcodes, effSetProgram), 0);
}

TEST_F(ChunksTest, SetChunkHandsTheDataToTheCore)
{
    // Five bytes: with the two tags the smallest block a restore takes is 12.
    const std::vector<std::uint8_t> chunk = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    ASSERT_EQ(instance->loadChunk(kStateChunk, stateOf(chunk)), AAX_SUCCESS);
    const auto calls = probe::callsOf(core);
    bool found = false;
    for (const probe::Call& call : calls)
        if (call.kind == probe::CallKind::Dispatcher && call.opcode == effSetChunk)
        {
            found = true;
            // The core gets the 5 chunk bytes out of the 13 loaded; the two tags are not passed
            // on.
            EXPECT_EQ(call.value, 5);
            EXPECT_EQ(std::vector<std::uint8_t>(call.bytes, call.bytes + call.byteCount), chunk);
        }
    EXPECT_TRUE(found);
}

TEST_F(ChunksTest, AStateSavedByOneInstanceRestoresInAnother)
{
    std::vector<std::uint8_t> saved;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &saved), AAX_SUCCESS);
    EXPECT_EQ(saved, stateOf({1, 2, 3, 4, 5}));

    // The second core starts with a different chunk, so the bytes 1 to 5 can reach it only from
    // the saved state. It is also mono where the first is stereo, so the state has to load across
    // channel counts.
    chunkingCore({0});
    auto second = module->instance(1);
    ASSERT_TRUE(second);
    probe::Instance* secondCore = probe::lastInstance();
    ASSERT_NE(secondCore, core);
    probe::clearCalls(secondCore);
    ASSERT_EQ(second->loadChunk(kStateChunk, saved), AAX_SUCCESS);
    bool restored = false;
    // If there were several such calls, the last would decide the result.
    for (const probe::Call& call : probe::callsOf(secondCore))
        if (call.kind == probe::CallKind::Dispatcher && call.opcode == effSetChunk)
            restored = std::vector<std::uint8_t>(call.bytes, call.bytes + call.byteCount)
                       == std::vector<std::uint8_t>{1, 2, 3, 4, 5};
    EXPECT_TRUE(restored);
}

// The controls chunk carries every parameter's value; restored into a
// second instance it sets the master bypass there.
TEST_F(ChunksTest, ControlsChunkRestoresTheBypass)
{
    ASSERT_EQ(instance->setBypass(true), AAX_SUCCESS);
    std::vector<std::uint8_t> controls;
    ASSERT_EQ(instance->saveChunk(kControlsChunk, &controls), AAX_SUCCESS);
    auto second = module->instance(2);
    ASSERT_TRUE(second);
    // Confirms that the bypass starts off, so the 1 below comes from the loaded chunk.
    EXPECT_EQ(second->bypassWord(), 0);
    ASSERT_EQ(second->loadChunk(kControlsChunk, controls), AAX_SUCCESS);
    EXPECT_EQ(second->bypassWord(), 1);
    // Six bytes are too short for a controls chunk, and loading them must report a size error.
    const std::vector<std::uint8_t> cut(controls.begin(), controls.begin() + 6);
    EXPECT_EQ(second->loadChunk(kControlsChunk, cut), AAX_ERROR_INCORRECT_CHUNK_SIZE);
}

} // namespace
} // namespace moduletest
