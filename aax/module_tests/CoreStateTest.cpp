// The core state block through the module: what the writer makes of the
// counts in the core's record and of chunk answers that differ, and which
// blocks the reader keeps from the core.
#include "ModuleTestSupport.h"

#include "vst2/core_state_block.h"

#include <climits>

namespace moduletest {
namespace {

namespace csb = coreStateBlock;
using Bytes = std::vector<std::uint8_t>;

class CoreStateTest : public ModuleTest
{
protected:
    // An instance over a probe of the given shape, its construction calls forgotten.
    void open(const probe::Shape& shape)
    {
        probe::nextShape() = shape;
        if (module == nullptr)
            module = std::make_unique<LoadedModule>(Core::Probe);
        ASSERT_TRUE(module->ok()) << module->error();
        instance = module->instance(2);
        ASSERT_TRUE(instance);
        core = probe::lastInstance();
        probe::clearCalls(core);
    }

    static probe::Shape parameterCore()
    {
        probe::Shape shape;
        shape.numParams = 3;
        shape.numPrograms = 2;
        return shape;
    }

    static probe::Shape chunkCore()
    {
        probe::Shape shape;
        shape.flags |= effFlagsProgramChunks;
        shape.chunkBytes = {1, 2, 3, 4, 5};
        return shape;
    }

    std::unique_ptr<LoadedModule> module;
    std::unique_ptr<aaxhost::HostedInstance> instance;
    probe::Instance* core = nullptr;
};

struct CountsCase
{
    const char* label;
    VstInt32 numParams;
    VstInt32 numPrograms;
    bool saves;
    std::int32_t writtenParams; // with the block's size, when it saves
    std::int32_t writtenPrograms;
    std::uint32_t size;
};

void PrintTo(const CountsCase& c, std::ostream* os) { *os << c.label; }

class CountsTest : public CoreStateTest, public ::testing::WithParamInterface<CountsCase>
{
};

// A negative count walks nothing and is written as 0; a state that no host
// chunk could carry is refused with an error, and the instance works on.
TEST_P(CountsTest, TheWriterTakesTheRecordsCountsAsItWalksThem)
{
    const CountsCase& c = GetParam();
    open(parameterCore());
    AEffect* effect = probe::effectOf(core);
    effect->numParams = c.numParams;
    effect->numPrograms = c.numPrograms;

    std::uint32_t size = 0;
    const AAX_Result result = instance->parameters()->GetChunkSize(kStateChunk, &size);
    if (!c.saves)
    {
        EXPECT_NE(result, AAX_SUCCESS);
        EXPECT_EQ(countOf(opcodesOf(core), effSetProgram), 0); // the walk never began

        effect->numParams = 3;
        effect->numPrograms = 2;
        Bytes block;
        ASSERT_EQ(instance->saveChunk(kStateChunk, &block), AAX_SUCCESS);
        EXPECT_EQ(block.size(), 168u);
        ASSERT_EQ(instance->setValue("1", 0.5), AAX_SUCCESS);
        return;
    }

    ASSERT_EQ(result, AAX_SUCCESS);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(countOf(opcodesOf(core), effGetProgramName), c.writtenPrograms);
    Bytes block;
    ASSERT_EQ(instance->saveChunk(kStateChunk, &block), AAX_SUCCESS);
    ASSERT_EQ(block.size(), c.size);
    EXPECT_EQ(csb::readInt32(block.data()), c.writtenParams);
    EXPECT_EQ(csb::readInt32(block.data() + 4), c.writtenPrograms);
    EXPECT_EQ(csb::formTagOf(block.data(), block.size()), csb::parameterFormTag);
}

constexpr VstInt32 kMost = INT_MAX;

INSTANTIATE_TEST_SUITE_P(
    Counts, CountsTest,
    ::testing::Values(CountsCase{"negative parameter count", -20, 1, true, 0, 1, 80},
                      CountsCase{"negative program count", 3, -1, true, 3, 0, 16},
                      CountsCase{"both negative", INT_MIN, INT_MIN, true, 0, 0, 16},
                      CountsCase{"both largest", kMost, kMost, false, 0, 0, 0},
                      CountsCase{"larger than a chunk carries", 1 << 20, 1 << 12, false, 0, 0, 0},
                      CountsCase{"largest programs, no parameters", 0, kMost, false, 0, 0, 0}));

// A second chunk answer that differs from the first still gives a block
// that restores: the second answer's chunk, whole, with the tags at its end.
TEST_F(CoreStateTest, ChunkAnswersThatDifferGiveABlockThatRestores)
{
    struct Case
    {
        const char* label;
        std::size_t first;
        std::size_t second;
    };
    const Case cases[] = {{"second shorter", 100, 40}, {"second longer", 100, 400}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        open(chunkCore());
        Bytes firstChunk(c.first, 0x11), secondChunk(c.second);
        for (std::size_t i = 0; i < secondChunk.size(); ++i)
            secondChunk[i] = static_cast<std::uint8_t>(i * 3 + 1);
        int requests = 0;
        Bytes block;
        {
            const DispatcherShim shim(probe::effectOf(core),
                                      [&](VstInt32 opcode, VstInt32, VstIntPtr, void* ptr,
                                          float) -> std::optional<VstIntPtr> {
                                          if (opcode != effGetChunk)
                                              return std::nullopt;
                                          Bytes& answer = requests++ % 2 == 0 ? firstChunk : secondChunk;
                                          *static_cast<void**>(ptr) = answer.data();
                                          return static_cast<VstIntPtr>(answer.size());
                                      });
            ASSERT_EQ(instance->saveChunk(kStateChunk, &block), AAX_SUCCESS);
        }
        ASSERT_EQ(block.size(), c.second + 8);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.second)), secondChunk);
        EXPECT_EQ(csb::readInt32(block.data() + c.second), csb::coreChunkFormTag);
        EXPECT_EQ(csb::readInt32(block.data() + c.second + 4), csb::coreChunkFormTag);

        open(chunkCore());
        ASSERT_EQ(instance->loadChunk(kStateChunk, block), AAX_SUCCESS);
        const auto restored = callsOfKind(core, probe::CallKind::Dispatcher);
        ASSERT_FALSE(restored.empty());
        EXPECT_EQ(restored.front().opcode, effSetChunk);
        EXPECT_EQ(restored.front().value, static_cast<VstIntPtr>(c.second));
        EXPECT_EQ(Bytes(restored.front().bytes, restored.front().bytes + restored.front().byteCount), secondChunk);
    }
}

// A core's own chunk means nothing to a core that takes none: nothing
// reaches it, not even a program selection.
TEST_F(CoreStateTest, AChunkBlockIsKeptFromACoreWithoutChunks)
{
    Bytes block(100, 0);
    csb::writeInt32(block.data(), 1);     // would read as one parameter
    csb::writeInt32(block.data() + 4, 1); // in one program
    csb::writeFloat(block.data() + 72, 0.5f);
    for (int tag = 0; tag < 2; ++tag)
        block.insert(block.end(), {0x00, 0x00, 0x30, 0x00});

    open(parameterCore());
    ASSERT_EQ(instance->loadChunk(kStateChunk, block), AAX_SUCCESS);
    EXPECT_TRUE(probe::callsOf(core).empty());
}

} // namespace
} // namespace moduletest
