// The bank chunk: its layout, a round trip into another instance, and the
// refusal of anything malformed.
#include "parameter_law.h"
#include "test_signals.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace eqtest {
namespace {

// The sizes agree only for 25 parameters and 8 programs: 24 + 4 * 25 gives a record of 124 bytes,
// and 20 + 8 * 124 gives 1012. A new parameter or program therefore breaks this number, and with
// it every chunk already saved.
constexpr std::size_t kChunkSize = 1012;
// Five 32-bit fields: the magic, the version, the parameter count, the program count and the
// current program.
constexpr std::size_t kHeader = 20;
constexpr std::size_t kProgramRecord = 24 + 4 * ParamCount;

// The bytes are copied because the address handed back is the plug-in's own memory, which a later
// request may reuse. A missing address or a length of zero or less gives an empty vector.
std::vector<std::uint8_t> chunkOf(TestHost& host)
{
    void* data = nullptr;
    const VstIntPtr length = host.dispatch(effGetChunk, 0, 0, &data);
    if (data == nullptr || length <= 0) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

std::uint32_t littleEndianAt(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The top byte is widened to unsigned before its shift, since a byte of 128 or more moved up
    // by 24 bits would not fit a signed int. The caller must leave four bytes from the offset on.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void putLittleEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Skips the header, the earlier records and this record's 24-byte name. Parameter 0 of program 1
// lies at 20 + 124 + 24 = 168.
std::size_t valueOffset(int program, int parameter)
{
    return kHeader + program * kProgramRecord + 24 + 4 * parameter;
}

// A state with something to remember in several programs.
void makeDistinctive(TestHost& host)
{
    // Parameter and name changes land in the program that is current, so each selection must come
    // before its edits. Program 3 stays current at the end, which the tests rely on.
    host.dispatch(effSetProgram, 0, 1);
    host.setParameter(Peak1Gain, bandGainValue(7.5));
    char name[] = "Renamed One";
    host.dispatch(effSetProgramName, 0, 0, name);
    host.dispatch(effSetProgram, 0, 6);
    host.setParameter(HighCutOn, 1.0f);
    host.setParameter(HighCutFreq, freqValue(2500));
    host.dispatch(effSetProgram, 0, 3);
    host.setParameter(OutputGain, outputGainValue(-4));
}

TEST(EqualiserChunk, AskingTwiceGivesTheSameBytes)
{
    TestHost host;
    makeDistinctive(host);
    void* first = nullptr;
    void* second = nullptr;
    const VstIntPtr n1 = host.dispatch(effGetChunk, 0, 0, &first);
    // The first answer has to be copied before the second request, because both may come back in
    // the same buffer and the comparison would then be of memory with itself.
    const std::vector<std::uint8_t> copy(static_cast<std::uint8_t*>(first), static_cast<std::uint8_t*>(first) + n1);
    const VstIntPtr n2 = host.dispatch(effGetChunk, 0, 0, &second);
    ASSERT_EQ(n1, static_cast<VstIntPtr>(kChunkSize));
    EXPECT_EQ(n2, n1);
    EXPECT_EQ(std::memcmp(second, copy.data(), copy.size()), 0);
}

TEST(EqualiserChunk, LayoutIsLittleEndianWithEveryProgram)
{
    TestHost host;
    makeDistinctive(host);
    const std::vector<std::uint8_t> b = chunkOf(host);
    ASSERT_EQ(b.size(), kChunkSize);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ZTVB");
    EXPECT_EQ(littleEndianAt(b, 4), 1u) << "version";
    EXPECT_EQ(littleEndianAt(b, 8), static_cast<std::uint32_t>(ParamCount));
    EXPECT_EQ(littleEndianAt(b, 12), 8u);
    EXPECT_EQ(littleEndianAt(b, 16), 3u) << "current program";
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[kHeader + 1 * kProgramRecord]), "Renamed One");
    // Program 7 is not touched by makeDistinctive, so its record shows that untouched programs are
    // written too.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[kHeader + 7 * kProgramRecord]), "Gentle Smile");
    const float stored = bandGainValue(7.5);
    std::uint32_t bits;
    std::memcpy(&bits, &stored, sizeof bits);
    // Compares the bit pattern and not a rounded value, so the stored float must be exactly the
    // one that was set.
    EXPECT_EQ(littleEndianAt(b, valueOffset(1, Peak1Gain)), bits);
}

// Returns the processed left channel followed by the right, 16384 samples in all, so one vector
// comparison covers both channels.
std::vector<float> processedBy(TestHost& host)
{
    host.prepare(48000);
    std::vector<float> l = noise(8192, 0.5f, 21), r = noise(8192, 0.5f, 22);
    host.process(l, r);
    l.insert(l.end(), r.begin(), r.end());
    return l;
}

TEST(EqualiserChunk, RoundTripRestoresEverythingInAnotherInstance)
{
    TestHost source, target;
    makeDistinctive(source);
    const std::vector<std::uint8_t> saved = chunkOf(source);
    target.clearCalls();
    EXPECT_EQ(target.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(saved.size()),
                              const_cast<std::uint8_t*>(saved.data())),
              1);
    EXPECT_EQ(target.callCount(audioMasterUpdateDisplay), 1) << "the host refreshes its view of the values";
    EXPECT_EQ(chunkOf(target), saved);
    EXPECT_EQ(target.dispatch(effGetProgram), 3);
    EXPECT_EQ(target.parameterText(OutputGain), "-4.0");
    target.dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(target.programName(), "Renamed One");
    EXPECT_EQ(target.parameterText(Peak1Gain), "+7.5");
    // Back to the program the source still has selected. Without this the two instances would
    // process the same noise with different programs.
    target.dispatch(effSetProgram, 0, 3);
    // An exact comparison of samples: the restored values have to give the same output bit for
    // bit, with no tolerance.
    EXPECT_EQ(processedBy(target), processedBy(source));
}

using Damage = std::function<void(std::vector<std::uint8_t>&)>;

struct MalformedCase
{
    const char* name;
    Damage damage;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

void setFloat(std::vector<std::uint8_t>& b, std::size_t at, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLittleEndian(b, at, bits);
}

// Each entry spoils a valid chunk in one respect, so a refusal points at one check. Several sit
// right at a limit: program 8 is the first past 0 to 7. The NaN needs its own entry because it is
// neither below 0 nor above 1, so a test for being outside the range lets it pass.
const MalformedCase kMalformed[] = {
    {"BadMagic", [](auto& b) { b[0] = 'X'; }},
    {"MagicOfAnotherByteOrder", [](auto& b) { std::memcpy(b.data(), "BVTZ", 4); }},
    {"NewerVersion", [](auto& b) { putLittleEndian(b, 4, 2); }},
    {"VersionZero", [](auto& b) { putLittleEndian(b, 4, 0); }},
    {"BigEndianVersion", [](auto& b) { putLittleEndian(b, 4, 0x01000000u); }},
    {"FewerParameters", [](auto& b) { putLittleEndian(b, 8, ParamCount - 1); }},
    {"MorePrograms", [](auto& b) { putLittleEndian(b, 12, 9); }},
    {"CurrentProgramOutOfRange", [](auto& b) { putLittleEndian(b, 16, 8); }},
    {"NegativeCurrentProgram", [](auto& b) { putLittleEndian(b, 16, 0xFFFFFFFFu); }},
    {"NameWithoutItsZero", [](auto& b) { std::memset(&b[kHeader + 2 * kProgramRecord], 'x', 24); }},
    {"ValueAboveOne", [](auto& b) { setFloat(b, valueOffset(5, Peak3Q), 1.5f); }},
    {"NegativeValue", [](auto& b) { setFloat(b, valueOffset(0, LowCutFreq), -0.25f); }},
    {"NaNValue", [](auto& b) { setFloat(b, valueOffset(7, OutputGain), std::nanf("")); }},
    {"OneByteTooMany", [](auto& b) { b.push_back(0); }},
};

class EqualiserMalformedChunkTest : public testing::TestWithParam<MalformedCase>
{
};

// What a refused chunk must leave exactly as it was.
struct Snapshot
{
    std::vector<std::uint8_t> chunk;
    VstIntPtr program;
    std::vector<float> values;

    // The values are read through the host's interface as well as from the chunk, so a change that
    // reaches just one of the two still shows.
    explicit Snapshot(TestHost& host) : chunk(chunkOf(host)), program(host.dispatch(effGetProgram))
    {
        for (int i = 0; i < ParamCount; ++i) values.push_back(host.getParameter(i));
    }
    bool operator==(const Snapshot& o) const { return chunk == o.chunk && program == o.program && values == o.values; }
};

void expectRefused(TestHost& target, std::vector<std::uint8_t> bytes, const std::string& what)
{
    const Snapshot before(target);
    target.clearCalls();
    // An empty vector is passed as a null address with length 0, so the cut to nothing does not
    // depend on what data() gives for an empty vector.
    EXPECT_EQ(target.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.empty() ? nullptr : bytes.data()),
              0)
        << what;
    EXPECT_TRUE(Snapshot(target) == before) << what;
    EXPECT_EQ(target.callCount(audioMasterUpdateDisplay), 0) << what;
}

TEST_P(EqualiserMalformedChunkTest, IsRefusedAndChangesNothing)
{
    TestHost source, target;
    makeDistinctive(source);
    // The source is saved with program 3 current, so a target on program 4 would show a refused
    // chunk that had already switched the program.
    target.dispatch(effSetProgram, 0, 4);
    std::vector<std::uint8_t> bytes = chunkOf(source);
    GetParam().damage(bytes);
    expectRefused(target, bytes, GetParam().name);
}

// The case names become part of the test names, so they must be unique and hold letters, digits or
// underscores alone.
INSTANTIATE_TEST_SUITE_P(EqualiserDamages, EqualiserMalformedChunkTest, testing::ValuesIn(kMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(EqualiserChunk, TruncatedAtAnyLengthIsRefused)
{
    TestHost source, target;
    makeDistinctive(source);
    target.dispatch(effSetProgram, 0, 4);
    const std::vector<std::uint8_t> whole = chunkOf(source);
    // Covers 0 to 1011 bytes, including cuts that fall exactly on a boundary, such as 20 after the
    // header and 144 after the first record.
    for (std::size_t length = 0; length < whole.size(); ++length)
        expectRefused(target, std::vector<std::uint8_t>(whole.begin(), whole.begin() + length),
                      "cut to " + std::to_string(length));
}

TEST(EqualiserChunk, NullDataAndNegativeLengthAreRefused)
{
    TestHost host;
    const Snapshot before(host);
    EXPECT_EQ(host.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(kChunkSize), nullptr), 0);
    std::vector<std::uint8_t> bytes = chunkOf(host);
    // The bytes are a complete valid chunk, so the negative length is the one reason left to
    // refuse it.
    EXPECT_EQ(host.dispatch(effSetChunk, 0, -1, bytes.data()), 0);
    EXPECT_TRUE(Snapshot(host) == before);
}

// effGetChunk answers with a length, so 0 tells the host that there is nothing to store.
TEST(EqualiserChunk, OnlyTheBankIsOffered)
{
    TestHost host;
    void* data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(host.dispatch(effGetChunk, 1, 0, &data), 0) << "no single-program chunk";
    EXPECT_EQ(host.dispatch(effGetChunk, 0, 0, nullptr), 0) << "nowhere to store the address";
}

} // namespace
} // namespace eqtest
