// The core state block as the processor saves and restores it.
#include "TestSupport.h"

#include <cstdio>

namespace aaxtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the highest byte first, so 0x2001 becomes 00 00 20 01.
void appendWord (Bytes& bytes, std::uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back (static_cast<std::uint8_t> (word >> shift));
}

// Pads with zeros to a fixed 64 bytes and cuts anything longer. A name of exactly 64 characters
// leaves no closing zero, which one restore case uses.
void appendName (Bytes& bytes, const std::string& name)
{
    Bytes field (64, 0);
    std::memcpy (field.data(), name.data(), std::min<std::size_t> (name.size(), 64));
    bytes.insert (bytes.end(), field.begin(), field.end());
}

// Big-endian bit patterns of the values used below.
constexpr std::uint32_t half = 0x3F000000, quarter = 0x3E800000, one = 0x3F800000, eighth = 0x3E000000,
                        threeQuarters = 0x3F400000, zero = 0;

// The block of a core with 3 parameters and 2 programs: "Warm" (0.5, 0.25,
// 1) and "Bright" (0.125, 0.75, 0), program 1 current.
Bytes exampleBlock (std::uint32_t tag = 0x2001, std::uint32_t storedPrograms = 2, const std::string& firstName = "Warm")
{
    // Layout: parameter count, program count, one record for each program, tag, current program. A
    // record is 64 bytes of name and 4 for each parameter, here 76, so the block has 8 + 2 * 76 +
    // 8 = 168 bytes. The argument storedPrograms changes the count alone; two records follow
    // whatever it says.
    Bytes block;
    appendWord (block, 3);
    appendWord (block, storedPrograms);
    appendName (block, firstName);
    appendWord (block, half);
    appendWord (block, quarter);
    appendWord (block, one);
    appendName (block, "Bright");
    appendWord (block, eighth);
    appendWord (block, threeQuarters);
    appendWord (block, zero);
    appendWord (block, tag);
    appendWord (block, 1);
    return block;
}

// Turns a call into one short line, so that a whole restore can be compared as a list of strings.
// Opcodes without a wording of their own appear by number, and an unexpected call therefore still
// breaks the comparison.
std::string describe (const probe::Call& call)
{
    char text[128] = {};

    if (call.kind == probe::CallKind::SetParameter)
        std::snprintf (text, sizeof text, "param %d %g", call.index, static_cast<double> (call.parameterValue));
    else if (call.opcode == effSetProgram)
        std::snprintf (text, sizeof text, "program %d", static_cast<int> (call.value));
    else if (call.opcode == effSetProgramName)
        std::snprintf (text, sizeof text, "name %s", probe::recordedText (call).c_str());
    else if (call.opcode == effSetChunk)
        std::snprintf (text, sizeof text, "chunk %d", static_cast<int> (call.value));
    else
        std::snprintf (text, sizeof text, "opcode %d", call.opcode);

    return text;
}

// Keeps dispatcher calls and parameter writes in the order they were made. Parameter reads are
// left out, so reading does not affect the comparison.
std::vector<std::string> script (probe::Instance* instance)
{
    std::vector<std::string> lines;

    for (const auto& call : probe::callsOf (instance))
        if (call.kind == probe::CallKind::Dispatcher || call.kind == probe::CallKind::SetParameter)
            lines.push_back (describe (call));

    return lines;
}

// Copies the bytes out, because the memory block ends with this function.
Bytes saved (TolvarAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

void restore (TolvarAudioProcessor& processor, const Bytes& block)
{
    processor.setStateInformation (block.data(), static_cast<int> (block.size()));
}

//==============================================================================
TEST_F (ProbeTest, AParameterCoreSavesEveryProgram)
{
    auto& shape = probe::nextShape();
    shape.numParams = 3;
    shape.numPrograms = 2;
    shape.programNames = { "Warm", "Bright" };
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    probe::setParameterValue (instance, 0, 0.5f);
    probe::setParameterValue (instance, 1, 0.25f);
    probe::setParameterValue (instance, 2, 1.0f);
    processor->setCurrentProgram (1);
    // Removes the program change above, so that the opcode list further down shows saving alone.
    probe::clearCalls (instance);

    // Starts with two bytes already in the block; they must survive, which shows that saving
    // appends rather than replaces.
    juce::MemoryBlock block ("ab", 2);
    processor->getStateInformation (block);

    Bytes expected { 'a', 'b' };
    appendWord (expected, 3);
    appendWord (expected, 2);
    appendName (expected, "Warm");
    appendWord (expected, half);
    appendWord (expected, quarter);
    appendWord (expected, one);
    appendName (expected, "Bright");
    // Same values as in the first record: the probe holds one set of values, whichever program is
    // selected.
    appendWord (expected, half);
    appendWord (expected, quarter);
    appendWord (expected, one);
    appendWord (expected, 0x2001);
    appendWord (expected, 1);

    ASSERT_EQ (block.getSize(), 2u + 168u);
    EXPECT_EQ (Bytes (static_cast<const std::uint8_t*> (block.getData()),
                      static_cast<const std::uint8_t*> (block.getData()) + block.getSize()),
               expected);
    // Saving notes the current program, selects each program in turn to read its name, and at the
    // end selects the noted one again. Without that last step the core would be left on the last
    // program visited.
    EXPECT_EQ (probe::dispatcherOpcodes (instance),
               (std::vector<VstInt32> { effGetProgram, effSetProgram, effGetProgramName, effSetProgram,
                                        effGetProgramName, effSetProgram }));
    EXPECT_EQ (script (instance).back(), "program 1");
    EXPECT_EQ (probe::currentProgram (instance), 1);
}

TEST_F (ProbeTest, AChunkCoreSavesItsChunkAndTwoTags)
{
    auto& shape = probe::nextShape();
    // Added to the flags already there, so the probe keeps its other defaults.
    shape.flags |= effFlagsProgramChunks;
    Bytes chunk (100);
    // Steps of 7, wrapped at 256, give 100 bytes that all differ, so a shifted or repeated piece
    // would show.
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<std::uint8_t> (i * 7 + 1);
    shape.chunkBytes = chunk;
    auto processor = makeProcessor();

    const auto block = saved (*processor);
    // The chunk stands first, without counts, and both closing words hold the tag; no program
    // number is stored in this form.
    Bytes expected = chunk;
    appendWord (expected, 0x3000);
    appendWord (expected, 0x3000);
    ASSERT_EQ (block, expected);

    const auto asked = dispatcherCalls (probeOf (*processor), effGetChunk);
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[0].index, 0);
    EXPECT_EQ (asked[1].index, 0);
    // The core is asked for its chunk twice, with the program query in between.
    EXPECT_EQ (probe::dispatcherOpcodes (probeOf (*processor)),
               (std::vector<VstInt32> { effGetChunk, effGetProgram, effGetChunk }));

    auto other = makeProcessor();
    // Sets the processor's own number without telling the core. As the block holds none, the
    // restore must select this one after the chunk.
    other->currentProgram = 2;
    restore (*other, block);

    const auto set = dispatcherCalls (probeOf (*other), effSetChunk);
    ASSERT_EQ (set.size(), 1u);
    EXPECT_EQ (set[0].index, 0);
    // The block has 108 bytes, and the 8 of the two tags are not part of the chunk.
    EXPECT_EQ (set[0].value, 100);
    EXPECT_EQ (Bytes (set[0].bytes, set[0].bytes + set[0].byteCount), chunk);
    EXPECT_EQ (script (probeOf (*other)), (std::vector<std::string> { "chunk 100", "program 2" }));
    EXPECT_FALSE (other->restoringState);
}

TEST_F (ProbeTest, WithoutACoreTheBlockIsEightZeroBytes)
{
    probe::nextShape().entry = probe::EntryResult::Null;
    auto processor = makeProcessor();

    const auto block = saved (*processor);
    EXPECT_EQ (block, Bytes (8, 0));

    // A block that would be valid for a core must leave the fields alone when there is none.
    restore (*processor, exampleBlock());
    EXPECT_EQ (processor->currentProgram, 0);
    EXPECT_FALSE (processor->restoringState);
}

//==============================================================================
struct RestoreCase
{
    const char* label;
    VstInt32 coreParams;
    VstInt32 corePrograms;
    Bytes block;
    std::vector<std::string> expected; // empty: the block is ignored
};

void PrintTo (const RestoreCase& c, std::ostream* os) { *os << c.label; }

class RestoreTest : public ProbeTest, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P (RestoreTest, SetsWhatBlockAndCoreShare)
{
    const auto& c = GetParam();
    auto& shape = probe::nextShape();
    shape.numParams = c.coreParams;
    shape.numPrograms = c.corePrograms;
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    // A number found in none of the blocks, so that it can still be recognised after a block has
    // been ignored.
    processor->currentProgram = 7;

    restore (*processor, c.block);

    // Compares the full sequence, so a missing, extra or misplaced call fails the case.
    EXPECT_EQ (script (instance), c.expected);
    EXPECT_FALSE (processor->restoringState);

    if (c.expected.empty())
    {
        EXPECT_EQ (processor->currentProgram, 7);
    }
}

// For each program: select it, name it, then write its parameters, since these calls act on the
// selected program. The closing line selects the stored current program again.
const std::vector<std::string> bothPrograms { "program 0",       "name Warm",        "param 0 0.5", "param 1 0.25",
                                              "param 2 1",       "program 1",        "name Bright", "param 0 0.125",
                                              "param 1 0.75",    "param 2 0",        "program 1" };

// Cuts the 152 record bytes short but keeps a valid ending. With 120 bytes one record of 76 is
// whole and 44 bytes are left over; with 70 not even the first is whole.
Bytes truncatedBlock (std::size_t keptRecordBytes, std::uint32_t storedPrograms)
{
    auto block = exampleBlock (0x2001, storedPrograms);
    // Copied before the resize, which would otherwise cut it off.
    const Bytes trailer (block.end() - 8, block.end());
    block.resize (8 + keptRecordBytes);
    block.insert (block.end(), trailer.begin(), trailer.end());
    return block;
}

// Makes a block whose counts need not match its contents. The filler 0x3F reads as "?" in a name,
// and four of them as the float 0.747059.
Bytes countsBlock (std::uint32_t storedParams, std::uint32_t storedPrograms, std::size_t recordBytes)
{
    Bytes block;
    appendWord (block, storedParams);
    appendWord (block, storedPrograms);
    // Resizing fills just the new bytes, so the two counts in front stay as written.
    block.resize (8 + recordBytes, 0x3F);
    appendWord (block, 0x2001);
    appendWord (block, 0);
    return block;
}

// A chunk that would also parse as counts of 1 and 1 with a whole record of 68 bytes. The tag
// 0x3000 alone tells a core without chunks to leave it.
Bytes chunkFormBlock()
{
    Bytes block;
    appendWord (block, 1); // read as N by a core without chunks
    appendWord (block, 1); // and as M
    appendName (block, "Chunky");
    appendWord (block, half);
    block.resize (100, 0xEE);
    appendWord (block, 0x3000);
    appendWord (block, 0x3000);
    return block;
}

// Works on its own copy, so the caller's block is not shortened.
Bytes firstBytes (Bytes block, std::size_t count)
{
    block.resize (count);
    return block;
}

// The size must be at least 8, as the subtraction is unsigned and would wrap. With 12, the second
// word is the tag, which then serves as the program count too.
Bytes taggedBlock (std::size_t size, std::uint32_t tag)
{
    Bytes block (size - 8, 0);
    appendWord (block, tag);
    appendWord (block, 0);
    return block;
}

// Twelve bytes is the shortest block that is read, and eleven are ignored. Where the counts are
// usable, parameters and programs go up to the smaller of what block and core have. Counts that
// leave no whole record still let the stored current program through, as in "no whole record",
// which ends in program 1. 0xFFFFFFF6 is -10 when read as a signed number.
INSTANTIATE_TEST_SUITE_P (
    Blocks, RestoreTest,
    ::testing::Values (
        RestoreCase { "same counts", 3, 2, exampleBlock(), bothPrograms },
        RestoreCase { "older tag", 3, 2, exampleBlock (0x2000), bothPrograms },
        RestoreCase { "core with fewer parameters", 2, 2, exampleBlock(),
                      { "program 0", "name Warm", "param 0 0.5", "param 1 0.25", "program 1", "name Bright",
                        "param 0 0.125", "param 1 0.75", "program 1" } },
        RestoreCase { "core with more parameters", 4, 2, exampleBlock(), bothPrograms },
        RestoreCase { "core with one program", 3, 1, exampleBlock(),
                      { "program 0", "name Warm", "param 0 0.5", "param 1 0.25", "param 2 1", "program 1" } },
        RestoreCase { "core with more programs", 3, 5, exampleBlock(), bothPrograms },
        RestoreCase { "unknown tag", 3, 2, exampleBlock (0x2002), {} },
        RestoreCase { "eleven bytes", 3, 2, firstBytes (exampleBlock(), 11), {} },
        RestoreCase { "eight zero bytes", 3, 2, Bytes (8, 0), {} },
        RestoreCase { "twelve bytes, tag in the counts", 3, 2, taggedBlock (12, 0x2001), { "program 0" } },
        // Counts that call for more bytes than the block holds: only whole
        // records inside the block are read.
        RestoreCase { "five programs announced, two present", 3, 5, truncatedBlock (152, 5), bothPrograms },
        RestoreCase { "second record cut short", 3, 2, truncatedBlock (120, 2),
                      { "program 0", "name Warm", "param 0 0.5", "param 1 0.25", "param 2 1", "program 1" } },
        RestoreCase { "no whole record", 3, 2, truncatedBlock (70, 2), { "program 1" } },
        RestoreCase { "huge parameter count", 3, 2, countsBlock (0x7FFFFFFF, 1, 64), { "program 0" } },
        RestoreCase { "huge program count", 1, 2, countsBlock (1, 0x7FFFFFFF, 68),
                      { "program 0", "name " + std::string (63, '?'), "param 0 0.747059", "program 0" } },
        // A stored name without its zero reaches the core cut to 63
        // characters, so that it ends within the 64-byte field.
        RestoreCase { "name filling its whole field", 3, 1, exampleBlock (0x2001, 2, std::string (64, 'N')),
                      { "program 0", "name " + std::string (63, 'N'), "param 0 0.5", "param 1 0.25", "param 2 1",
                        "program 1" } },
        RestoreCase { "negative parameter count", 3, 2, countsBlock (0xFFFFFFF6, 2, 200), { "program 0" } },
        RestoreCase { "negative program count", 3, 2, countsBlock (3, 0xFFFFFFFF, 200), { "program 0" } },
        // A core's own chunk means nothing to a core that takes none.
        RestoreCase { "chunk form into a core without chunks", 2, 2, chunkFormBlock(), {} }));

// A restore that stopped early with restoringState still set would block every later refresh. One
// block has an unknown tag, the other is too short, and the refresh must still run after both.
TEST_F (ProbeTest, AnIgnoredBlockLeavesTheRefreshWorking)
{
    auto processor = makeProcessor();
    auto* instance = probeOf (*processor);
    ParameterChangeRecorder host;
    processor->addListener (&host);

    restore (*processor, exampleBlock (0x2002));
    restore (*processor, Bytes (11, 0));
    probe::HostRequest request;
    request.opcode = audioMasterUpdateDisplay;
    probe::callHost (instance, request);

    for (int tick = 0; tick < 3; ++tick)
        processor->timerCallback();

    // One report for each of the two parameters that the probe has by default.
    EXPECT_EQ (host.changes.size(), 2u);
    processor->removeListener (&host);
}

TEST_F (ProbeTest, ASavedBlockRestoresIntoAnotherInstance)
{
    auto& shape = probe::nextShape();
    shape.numParams = 2;
    shape.numPrograms = 2;
    shape.programNames = { "First", "Second" };
    auto source = makeProcessor();
    probe::setParameterValue (probeOf (*source), 0, 0.3f);
    probe::setParameterValue (probeOf (*source), 1, 0.9f);
    source->setCurrentProgram (1);

    // Changed before the second core is built, so "First" and "Second" can reach it only through
    // the block.
    shape.programNames = { "x", "y" };
    auto target = makeProcessor();
    restore (*target, saved (*source));

    EXPECT_EQ (probe::programName (probeOf (*target), 0), "First");
    EXPECT_EQ (probe::programName (probeOf (*target), 1), "Second");
    // Exact comparison is right here, since the block carries the float's bit pattern and nothing
    // is rounded.
    EXPECT_EQ (probe::parameterValue (probeOf (*target), 0), 0.3f);
    EXPECT_EQ (probe::parameterValue (probeOf (*target), 1), 0.9f);
    EXPECT_EQ (probe::currentProgram (probeOf (*target)), 1);
    EXPECT_EQ (target->currentProgram, 1);
}

//==============================================================================
// A core of the test's own whose two chunk answers may differ.
struct ChunkCore
{
    AEffect effect {};
    // The answers point straight into these vectors, so they must not change while a save is
    // running.
    Bytes first, second;
    // The second answer then gives a null address but still its length.
    bool secondNull = false;
    int chunkRequests = 0;
    // Set by SwappedCore. The dispatcher reads it without a check while a state is being restored,
    // so this core must be installed through that class.
    TolvarAudioProcessor* processor = nullptr;
    std::vector<bool> restoringSeen; // during effSetChunk and effSetProgramName
    std::vector<Bytes> chunksSet;     // what effSetChunk handed over

    // A plain C callback has no object of its own and finds it through the record's object field.
    // The opcodes not handled here get 0, so the current program is 0.
    static VstIntPtr VSTCALLBACK dispatch (AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr value, void* ptr, float)
    {
        auto& core = *reinterpret_cast<ChunkCore*> (e->object);

        if (opcode == effGetChunk)
        {
            // The count is raised while the answer is picked: the first request sees 0 and takes
            // the first vector, and a later one takes the second. On the next line the second
            // request therefore sees 2.
            auto& answer = core.chunkRequests++ == 0 ? core.first : core.second;
            *static_cast<void**> (ptr) = core.chunkRequests == 2 && core.secondNull ? nullptr : answer.data();
            return static_cast<VstIntPtr> (answer.size());
        }

        if (opcode == effSetChunk || opcode == effSetProgramName)
            core.restoringSeen.push_back (core.processor->restoringState);

        // Copied at once, because the bytes belong to the caller and may be gone after the call.
        if (opcode == effSetChunk)
            core.chunksSet.emplace_back (static_cast<const std::uint8_t*> (ptr),
                                         static_cast<const std::uint8_t*> (ptr) + value);

        return 0;
    }

    static float VSTCALLBACK get (AEffect*, VstInt32) { return 0.0f; }
    static void VSTCALLBACK set (AEffect*, VstInt32, float) {}

    ChunkCore()
    {
        effect.dispatcher = dispatch;
        effect.getParameter = get;
        effect.setParameter = set;
        effect.flags = effFlagsProgramChunks;
        effect.numPrograms = 1;
        effect.numParams = 1;
        // Ties the record to this address; a copy of the struct would still lead the dispatcher to
        // the original.
        effect.object = this;
    }
};

// Installs a test core in place of the probe for the processor's lifetime
// in the test, and gives the probe back before destruction.
class SwappedCore
{
public:
    // The initialiser saves the probe's record before the body puts the test core in its place.
    SwappedCore (TolvarAudioProcessor& p, ChunkCore& core) : processor (p), original (p.coreEffect)
    {
        core.processor = &p;
        processor.coreEffect = &core.effect;
    }
    // Must run before the processor's destructor, which would otherwise close the test core and
    // not the probe. Declaring the swap after the processor and the core ensures this.
    ~SwappedCore() { processor.coreEffect = original; }

private:
    TolvarAudioProcessor& processor;
    AEffect* original;
};

// Counts up from the seed and wraps after 255. With seeds 1 and 100 the two answers differ at
// every position, so it is clear which one was saved.
Bytes pattern (std::size_t size, std::uint8_t seed)
{
    Bytes bytes (size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t> (seed + i);
    return bytes;
}

struct ChunkAnswerCase
{
    const char* label;
    std::size_t firstLength;
    std::size_t secondLength;
    bool secondNull;
    // Follows the second length in every case, also when the address is null.
    std::size_t copied; // chunk bytes in the block, followed by the two tags
};

void PrintTo (const ChunkAnswerCase& c, std::ostream* os) { *os << c.label; }

class ChunkAnswerTest : public ProbeTest, public ::testing::WithParamInterface<ChunkAnswerCase>
{
};

// The block is the second answer's chunk and the two tags, so that it
// restores that whole chunk whatever the first answer said.
TEST_P (ChunkAnswerTest, TheBlockHoldsTheSecondAnswerAndEndsInTheTags)
{
    const auto& c = GetParam();
    auto processor = makeProcessor();
    ChunkCore core;
    core.first = pattern (c.firstLength, 1);
    core.second = pattern (c.secondLength, 100);
    core.secondNull = c.secondNull;
    // Has to be a named object; a temporary would give the probe back at the end of this line.
    const SwappedCore swap (*processor, core);

    const auto block = saved (*processor);

    ASSERT_EQ (block.size(), c.copied + 8);
    Bytes expected (c.copied + 8, 0);
    // Without an address there is nothing to copy, so the expected chunk stays as zeros in its
    // full length.
    if (! c.secondNull)
        std::copy (core.second.begin(), core.second.begin() + static_cast<std::ptrdiff_t> (c.copied), expected.begin());
    // Each tag is 00 00 30 00, so in a zeroed block just its third byte has to be set.
    for (std::size_t at : { c.copied, c.copied + 4 })
    {
        expected[at + 2] = 0x30;
    }
    EXPECT_EQ (block, expected);
    EXPECT_EQ (core.chunkRequests, 2);

    // Restored, the core gets exactly those chunk bytes back; the block of
    // the two tags alone is too short to restore.
    auto other = makeProcessor();
    ChunkCore target;
    const SwappedCore into (*other, target);
    restore (*other, block);
    // With nothing copied the block is 8 bytes long, under the minimum of 12, and the core must
    // not be handed a chunk at all.
    const std::vector<Bytes> restored = c.copied > 0 ? std::vector<Bytes> { Bytes (expected.begin(), expected.end() - 8) }
                                                     : std::vector<Bytes> {};
    EXPECT_EQ (target.chunksSet, restored);
}

// The lengths 4000 and 40 against a first answer of 100 show that the first length neither cuts
// nor pads the block.
INSTANTIATE_TEST_SUITE_P (Answers, ChunkAnswerTest,
                          ::testing::Values (ChunkAnswerCase { "equal", 100, 100, false, 100 },
                                             ChunkAnswerCase { "second longer", 100, 4000, false, 4000 },
                                             ChunkAnswerCase { "second shorter", 100, 40, false, 40 },
                                             ChunkAnswerCase { "second without address", 100, 100, true, 100 },
                                             ChunkAnswerCase { "both empty", 0, 0, false, 0 }));

TEST_F (ProbeTest, RestoringStateIsSetOnlyWhileARestoreRuns)
{
    auto processor = makeProcessor();
    ChunkCore core;
    const SwappedCore swap (*processor, core);

    // Takes the chunk path: 32 zero bytes and the tags, which lead to one effSetChunk.
    restore (*processor, taggedBlock (40, 0x3000));
    // Without the flag the same core is restored by parameters. It has one program, so one name is
    // set and the list gains a second entry.
    core.effect.flags = 0;
    restore (*processor, exampleBlock());

    // One entry from each path, both made while the restore was under way; the flag must be down
    // again afterwards.
    EXPECT_EQ (core.restoringSeen, (std::vector<bool> { true, true }));
    EXPECT_FALSE (processor->restoringState);
}

} // namespace
} // namespace aaxtest
