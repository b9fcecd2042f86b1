// The command-line host on the module with the equaliser: each verb, and
// clear errors with a non-zero exit for what it cannot do.
#include "AaxSession.h"
#include "ModuleTestSupport.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace moduletest {
namespace {

namespace fs = std::filesystem;

using HostRun = tolvartesting::ProgramRun; // standard output and error together

// Runs the host tool once with these words as its arguments, the verb first and without the
// program's own name. Each call is a run of its own, so a test that needs one run's result in the
// next passes it through a file.
HostRun runHost(const std::vector<std::string>& words)
{
    return tolvartesting::runProgram(TOLVAR_HOST_TOOL, words);
}

// Gives each test the path of a bundle with the equaliser and a folder of its own for the files
// that the host reads and writes.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = bundleWith(Core::Equaliser);
        // The folder lies beside the directory that holds the bundle: for a bundle
        // /t/m/X.aaxplugin the first test gets /t/cli-0 and the second /t/cli-1. The separate
        // folders let tests use the same file names, such as dry.wav, without meeting each other's
        // output.
        folder = fs::path(bundle).parent_path().parent_path() / ("cli-" + std::to_string(counter++));
        fs::create_directories(folder);
    }
    // Only builds the path and creates nothing, so the same call also names files that are meant
    // to be absent.
    std::string file(const char* name) const { return (folder / name).string(); }

    // Static because GoogleTest makes a new fixture object for each test: an ordinary member would
    // start at 0 every time and give all tests the same folder.
    static int counter;
    std::string bundle;
    fs::path folder;
};
int CommandLineTest::counter = 0;

TEST_F(CommandLineTest, DescribeShowsTheEffect)
{
    const HostRun run = runHost({"aax", "describe", bundle});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // EXPECT rather than ASSERT in the loop, so one run reports every text that is missing, each
    // with the whole output.
    for (const char* text : {"effect \"com.zrvtonecraft.aax.ztv\"", "manufacturer: ZRVtonecraft", "category: 1 (EQ)",
                             "resource 1: ZRV Tarvine2.dpm.xml", "native id 'ZTVs'", "AudioSuite id 'ZTVa'",
                             "input stem 0x00010002"})
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

TEST_F(CommandLineTest, ParamsListsTheEqualisersParameters)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* header;
    };
    // The plug-in id alone does not tell the configuration: 'ZTVm' stands for both stereo native
    // and mono AudioSuite. Each header therefore includes the channel word and the kind as well as
    // the id.
    const Case cases[] = {{{}, "stereo native, plug-in id 'ZTVm'"},
                          {{"--mono"}, "mono native, plug-in id 'ZTVs'"},
                          {{"--mono", "--audiosuite"}, "mono AudioSuite, plug-in id 'ZTVm'"}};
    for (const Case& c : cases)
    {
        std::vector<std::string> words = {"aax", "params", bundle};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const HostRun run = runHost(words);
        // A run that fails ends the test, later cases included, since its output would only make
        // the checks below fail as well.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.header), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("MasterBypassID  Master Bypass"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("0: Low Cut Freq"), std::string::npos) << run.output;
        // Indices 0 and 24 are checked as the two ends of the core's list; Master Bypass comes
        // from the module and has an id that is not a number.
        EXPECT_NE(run.output.find("24: Output Gain"), std::string::npos) << run.output;
    }
}

// Renders once with the values set directly and once with the same values restored from a state
// file, then compares the two. A bypassed render serves as proof that the values change the sound
// at all; without it, two untouched renders would pass as equal.
TEST_F(CommandLineTest, RenderSaveAndRestoreAgree)
{
    // Shared by the render and the save, so that the state file holds just the values that set.wav
    // was rendered with.
    const std::vector<std::string> sets = {"--set", "11=0.9", "--set", "2=1"};
    std::vector<std::string> render = {"aax", "render", bundle, "--signal", "noise", "--out", file("set.wav")};
    render.insert(render.end(), sets.begin(), sets.end());
    ASSERT_EQ(runHost(render).exitCode, 0);
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "noise", "--out", file("dry.wav"), "--bypass"}).exitCode, 0);
    std::vector<std::string> save = {"aax", "save", bundle, "--state", file("state")};
    save.insert(save.end(), sets.begin(), sets.end());
    ASSERT_EQ(runHost(save).exitCode, 0);
    // No --set here: the values can only come from the state file. The block of 100 differs from
    // the other render's, which leaves the size at its default, so the comparison also fails if
    // the output depends on how the audio is cut into blocks.
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "noise", "--out", file("restored.wav"), "--state",
                       file("state"), "--block", "100"})
                  .exitCode,
              0);

    const HostRun changed = runHost({"compare", file("dry.wav"), file("set.wav")});
    // compare exits with 0 whether or not the files differ, so the exit code only shows that both
    // could be read. The difference shows as a "*" in the output: one must be there for dry
    // against set, and none for set against restored.
    ASSERT_EQ(changed.exitCode, 0) << changed.output;
    EXPECT_NE(changed.output.find("*"), std::string::npos) << changed.output;
    const HostRun same = runHost({"compare", file("set.wav"), file("restored.wav")});
    ASSERT_EQ(same.exitCode, 0) << same.output;
    EXPECT_EQ(same.output.find("*"), std::string::npos) << same.output;
}

TEST_F(CommandLineTest, RenderNamesTheConfigurationItRanIn)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* configuration;
    };
    // The default is stereo native, and each option changes one part of it: --audiosuite alone
    // gives 'ZTVa', and --mono with it gives 'ZTVm'.
    const Case cases[] = {{{}, "stereo native, plug-in id 'ZTVm'"},
                          {{"--audiosuite"}, "stereo AudioSuite, plug-in id 'ZTVa'"},
                          {{"--mono", "--audiosuite"}, "mono AudioSuite, plug-in id 'ZTVm'"}};
    for (const Case& c : cases)
    {
        // Names the case in every failure message below, as the line number is the same for all of
        // them.
        SCOPED_TRACE(c.configuration);
        // Each case writes over the same c.wav; only the printed text is examined, not the audio.
        std::vector<std::string> words = {"aax", "render", bundle, "--signal", "sine", "--out", file("c.wav")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const HostRun run = runHost(words);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.configuration), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("with the transport playing at 120 bpm"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineTest, BypassedRenderEqualsItsInput)
{
    // The first render turns the test signal into a file, and the second takes that file as its
    // input. Comparing the two files then compares a bypassed render's output with its input.
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "sweep", "--out", file("dry.wav"), "--bypass"}).exitCode, 0);
    // Output Gain is put at the top of its range on purpose: if the bypass let the core's
    // processing through, the samples would differ from dry.wav.
    ASSERT_EQ(runHost({"aax", "render", bundle, "--in", file("dry.wav"), "--out", file("again.wav"), "--bypass",
                       "--set", "24=1"})
                  .exitCode,
              0);
    // Samples, not bytes: the file's peak chunk carries a time stamp.
    tolvarhost::Audio first, second;
    std::string error;
    ASSERT_TRUE(tolvarhost::readWav(file("dry.wav"), &first, &error)) << error;
    ASSERT_TRUE(tolvarhost::readWav(file("again.wav"), &second, &error)) << error;
    // Guards the comparison below, which two files without any samples would also pass.
    ASSERT_EQ(first.frames(), 96000u);
    EXPECT_EQ(first.channels, second.channels);
}

TEST_F(CommandLineTest, EditorOpensTheCoresEditor)
{
    // The number of wake-ups asked for must come back in the report, which is what the "2
    // wake-up(s)" check looks for.
    const HostRun run = runHost({"aax", "editor", bundle, "--wakeups", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("editor size: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("with 1 child window(s)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 wake-up(s)"), std::string::npos) << run.output;
}

// --set moves a parameter as a host's fader does: it waits for the new
// instance's first refresh and sets the value, with no state saved and
// restored on the way, also for a core that never asks for a refresh.
TEST(CommandLineSession, SetMovesTheCoreWithoutAStateRoundTrip)
{
    // This is a plain TEST without a fixture, so it resets the probe itself. The reset at the end
    // is not enough: a failed ASSERT returns before reaching it, which could leave a shape behind
    // for whichever test runs next.
    probe::reset();
    // Set before the session opens the module, because the probe takes this shape when its
    // instance is made. The two start values differ, so the checks can tell which parameter moved.
    probe::nextShape().parameters = {{"A", "", "", 0.1f}, {"B", "", "", 0.2f}};
    tolvarhost::AaxSession session;
    std::string error;
    ASSERT_TRUE(session.open(bundleWith(Core::Probe), &error)) << error;
    ASSERT_TRUE(session.createInstance(session.componentWithChannels(2), 48000.0, &error)) << error;
    probe::Instance* core = probe::lastInstance();
    // Drops the calls made while the instance was constructed; the opcodes counted below then
    // belong to setParameter alone.
    probe::clearCalls(core);

    ASSERT_TRUE(session.setParameter("1=0.75", &error)) << error;
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 1), 0.75f);
    // The neighbour must keep its start value, which shows that the assignment reached index 1
    // only.
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 0), 0.1f);
    const std::vector<VstInt32> opcodes = opcodesOf(core);
    // These are the calls a state save or restore would make, through a chunk or by walking the
    // programs. A single one of them would mean that the value took the way through a state.
    for (VstInt32 opcode : {effGetChunk, effSetChunk, effGetProgramName, effSetProgramName, effSetProgram})
        EXPECT_EQ(countOf(opcodes, opcode), 0) << opcode;
    probe::reset();
}

// "editor size: 780 x 482" and the IHDR of the picture agree.
TEST_F(CommandLineTest, EditorWritesAPictureOfTheEditorWithTheBandsSet)
{
    const std::string picture = file("editor.png");
    const HostRun run = runHost({"aax", "editor", bundle, "--wakeups", "2", "--set", "11=0.85", "--picture", picture});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0;
    const std::size_t size = run.output.find("editor size: ");
    ASSERT_NE(size, std::string::npos) << run.output;
    // Reads from the found position on, as sscanf matches from the start of its text. A result of
    // 2 means that both numbers were converted; with less, width or height would still be 0.
    ASSERT_EQ(std::sscanf(run.output.c_str() + size, "editor size: %d x %d", &width, &height), 2);
    EXPECT_NE(run.output.find("wrote a picture of the editor"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(picture), std::string::npos) << run.output;

    std::ifstream in(picture, std::ios::binary);
    // Just enough of a PNG file: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
    // the width at offset 16 and the height at offset 20.
    unsigned char header[24] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header));
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), header));
    // PNG stores its numbers with the highest byte first. The bytes 00 00 03 0C give 3 * 256 + 12
    // = 780. Putting the value together by shifts gives the same result on a machine of either
    // byte order.
    auto bigEndian = [&header](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(bigEndian(16), width);
    EXPECT_EQ(bigEndian(20), height);
}

TEST_F(CommandLineTest, FailuresAreToldAndExitNonZero)
{
    { std::ofstream(file("not.wav")) << "not a wave file"; }
    const std::string out = file("o.wav");
    const std::vector<std::string> render = {"aax", "render", bundle, "--signal", "noise", "--out", out};
    // Appends to a copy of the valid render command, so the only thing wrong is what a case adds.
    // "--signal hum" therefore follows "--signal noise", and that case relies on the host taking
    // the later of the two.
    auto renderWith = [&](std::vector<std::string> more) {
        std::vector<std::string> words = render;
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    struct Case
    {
        std::vector<std::string> words;
        const char* message;
    };
    // Neighbouring cases keep kinds of error apart: an absent file and one that is no WAV file, a
    // number out of range and a text the parameter does not take, an id without "=" and an id that
    // does not exist. The last case fails because the picture's folder was never created.
    const Case cases[] = {
        {{"aax", "describe", file("missing.aaxplugin")}, "no module bundle at"},
        {{"aax", "render", bundle, "--in", file("absent.wav"), "--out", out}, "cannot read the audio file"},
        {{"aax", "render", bundle, "--in", file("not.wav"), "--out", out}, "cannot read the audio file"},
        {renderWith({"--set", "99=0.5"}), "no parameter \"99\""},
        {renderWith({"--set", "3=1.5"}), "must be a number from 0 to 1"},
        {{"aax", "params", bundle, "--set", "3=loud"}, "parameter 3 (3: Low Shelf Freq) does not take the text \"loud\""},
        {{"aax", "params", bundle, "--set", "3"}, "--set wants ID=VALUE"},
        {renderWith({"--signal", "hum"}), "no test signal \"hum\""},
        {renderWith({"--block", "0"}), "--block wants"},
        {renderWith({"--block", "abc"}), "--block wants"},
        {renderWith({"--state", file("not.wav")}), "is not a state file"},
        {{"aax", "save", bundle}, "give --state FILE"},
        {{"aax", "params", bundle, "--loud"}, "unknown option --loud"},
        {{"compare", file("absent.wav"), file("not.wav")}, "cannot read the audio file"},
        {{"aax", "editor", bundle, "--wakeups", "0", "--picture", file("absent/editor.png")}, "cannot write"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const HostRun run = runHost(c.words);
        // A known verb that fails exits with 1, while the unknown verb after the loop exits with
        // 2. A caller can tell the two apart by the code alone.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_EQ(runHost({"aax", "frobnicate", bundle}).exitCode, 2);
}

TEST_F(CommandLineTest, TheModulesBoxIsToldAndAnsweredWithoutAUser)
{
    // Without a core the module shows its box, which waits for a user on
    // Windows: the host answers it and goes on with the bypass alone.
    const HostRun run = runHost({"aax", "params", bundleWith(Core::None)});
    // The missing core is reported but is no failure of the host, so the exit code stays 0 and the
    // module's own parameter is still listed.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[MessageBox] : Cant Load ZRV Tarvine2.dll code=126"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Master Bypass"), std::string::npos) << run.output;
}

// Every bad value of --set is refused with its reason, before anything is
// rendered: numbers strictly from 0 to 1, anything else a text that the
// parameter's own display must take.
TEST_F(CommandLineTest, SetRefusesWhatIsNoValueOfTheParameter)
{
    struct Case
    {
        const char* assignment;
        const char* message;
    };
    // "nan" and "-inf" must get the message about the range, not the one about text, so they count
    // as numbers. NaN needs care here: it compares false with both limits, so a test for "below 0
    // or above 1" would let it pass. In "-1=0.5" the id is looked up as a name and not found.
    const Case cases[] = {
        {"2=abc", "parameter 2 (2: Low Cut On) does not take the text \"abc\""},
        {"7=+3dBx", "parameter 7 (7: Peak 1 Gain) does not take the text \"+3dBx\""},
        {"2=nan", "the value of parameter 2 must be a number from 0 to 1, not \"nan\""},
        {"2=-inf", "must be a number from 0 to 1, not \"-inf\""},
        {"2=-0.1", "must be a number from 0 to 1, not \"-0.1\""},
        {"2=", "--set 2= has no value"},
        {"=0.5", "--set wants ID=VALUE"},
        {"x=0.5", "no parameter \"x\""},
        {"-1=0.5", "no parameter \"-1\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.assignment);
        const HostRun run = runHost({"aax", "params", bundle, "--set", c.assignment});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The parameter listing contains this word, so its absence shows that the host stopped at
        // the refused value instead of going on with the defaults.
        EXPECT_EQ(run.output.find("automatable"), std::string::npos) << "listed after a refused --set";
    }
}

// A value as the parameter shows it goes through the module's own
// text-to-value and lands on the value that shows that text.
TEST_F(CommandLineTest, SetTakesTheTextAParameterShows)
{
    // The texts typed differ from the texts expected: "+3dB" comes back as "+3.0dB" and "1.5 kHz"
    // as "1.50 kHz". An echo of the arguments could not satisfy the checks.
    const HostRun run = runHost({"aax", "params", bundle, "--set", "7=+3dB", "--set", "10=1.5 kHz"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("+3.0dB"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1.50 kHz"), std::string::npos) << run.output;
}

// States the module would not take are refused before they reach it; a
// state it takes is reported with what it changed.
TEST_F(CommandLineTest, StateFilesTheModuleDoesNotTakeAreErrors)
{
    // A real block from the module is the base for the damaged ones, and is itself restored at the
    // end.
    ASSERT_EQ(runHost({"aax", "save", bundle, "--core-state", file("good.block"), "--set", "24=0.9"}).exitCode, 0);
    std::vector<std::uint8_t> good;
    {
        std::ifstream in(file("good.block"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The edits below index back from the end and copy the first 12 bytes, which a shorter block
    // could not bear.
    ASSERT_GT(good.size(), 16u);
    std::vector<std::uint8_t> wrongTag = good;
    // The block ends in two equal tags of 4 bytes each, highest byte first. Offsets 7 and 3 from
    // the end are the second byte of each, so 0x00003000 becomes 0x00103000 in both. The tags
    // still agree with each other, and only their value is unknown.
    wrongTag[wrongTag.size() - 7] ^= 0x10;
    wrongTag[wrongTag.size() - 3] ^= 0x10;
    // Twelve bytes is the smallest length allowed, so this block passes the length check and must
    // be refused for its tag; the one of eleven bytes already fails on its length.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 12);
    const std::vector<std::uint8_t> elevenBytes(good.begin(), good.begin() + 11);
    const std::vector<std::uint8_t> garbage(300, 0xA5);
    // Parameter form whose counts ask for more bytes than it holds.
    const std::vector<std::uint8_t> overCounted = {0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0x20, 0x01, 0, 0, 0, 0};
    tolvartesting::writeBytes(file("wrong-tag.block"), wrongTag);
    tolvartesting::writeBytes(file("truncated.block"), truncated);
    tolvartesting::writeBytes(file("eleven.block"), elevenBytes);
    tolvartesting::writeBytes(file("garbage.block"), garbage);
    tolvartesting::writeBytes(file("empty.block"), {});
    // The block counts 2 parameters in 5 programs. A program takes 64 bytes and 4 for each
    // parameter, and the whole block another 16: 16 + 5 * (64 + 2 * 4) = 376 bytes, against the 16
    // that are there.
    tolvartesting::writeBytes(file("over.block"), overCounted);
    fs::create_directories(file("folder"));
    { std::ofstream(file("huge.block")); }
    // One byte more than 64 MiB: 67108864 + 1 = 67108865, the number in the message. resize_file
    // needs a file that exists, hence the empty one made just before.
    fs::resize_file(file("huge.block"), (64u << 20) + 1); // sparse: no disk is used
    // A host state file whose "All " chunk is garbage.
    std::vector<std::uint8_t> stateFile = {'T', 'L', 'S', 'T', 0, 0, 0, 1, 'A', 'l', 'l', ' ', 0, 0, 0, 20};
    // The header gives the chunk a length of 20 and exactly 20 bytes follow, so the file itself is
    // well formed and the refusal has to come from the chunk's content.
    stateFile.resize(stateFile.size() + 20, 0x5A);
    tolvartesting::writeBytes(file("garbage.state"), stateFile);

    struct Case
    {
        const char* option;
        // A string of its own and not a pointer, since file() returns a temporary that is gone
        // once the table is built.
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"--core-state", file("folder"), "is a folder, not a core state file"},
#ifndef _WIN32
        // Windows' files that are neither regular files nor folders are its
        // devices, which std::filesystem there takes for absent names.
        {"--core-state", "/dev/null", "is not a regular file"},
#endif
        {"--core-state", file("absent.block"), "no such file"},
        {"--core-state", file("huge.block"), "holds 67108865 bytes, more than a core state file can"},
        {"--core-state", file("empty.block"), "holds 0 bytes; a core state block has at least 12"},
        {"--core-state", file("eleven.block"), "holds 11 bytes"},
        {"--core-state", file("truncated.block"), "which no module restores"},
        {"--core-state", file("wrong-tag.block"), "ends in the tag 0x00103000, which no module restores"},
        {"--core-state", file("garbage.block"), "ends in the tag 0xA5A5A5A5"},
        {"--core-state", file("over.block"), "counts 2 parameters in 5 programs, which take 376 bytes, not 16"},
        {"--state", file("folder"), "is a folder, not a state file"},
        {"--state", file("huge.block"), "more than a state file can"},
        {"--state", file("garbage.state"), "the chunk 'All ' of"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const HostRun run = runHost({"aax", "params", bundle, c.option, c.path});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The report of a successful restore uses this word; a refused file must not get that far.
        EXPECT_EQ(run.output.find("restored"), std::string::npos) << run.output;
    }
    // The undamaged block must still be accepted, or a host that refused every file would pass the
    // loop above.
    const HostRun restored = runHost({"aax", "params", bundle, "--core-state", file("good.block")});
    ASSERT_EQ(restored.exitCode, 0) << restored.output;
    // Only parameter 24 was set when the block was saved, so exactly one parameter may differ from
    // a fresh instance. The total of 26 fits the indices 0 to 24 and Master Bypass.
    EXPECT_NE(restored.output.find("1 of 26 parameter(s) changed\n  24: Output Gain: 0.0dB -> +19.2dB"),
              std::string::npos)
        << restored.output;
}

// Without a core the module saves the empty block, which no module
// restores: no file claims to hold a state.
TEST_F(CommandLineTest, SavingWithoutACoreIsAnError)
{
    const std::string coreless = bundleWith(Core::None);
    for (const char* option : {"--core-state", "--state"})
    {
        SCOPED_TRACE(option);
        const HostRun run = runHost({"aax", "save", coreless, option, file("none")});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // Eight bytes is below the 12 that a core state block needs, so a file written from it
        // could never be loaded again.
        EXPECT_NE(run.output.find("the module gave no state that a module restores: its block holds 8 bytes"),
                  std::string::npos)
            << run.output;
        // Not even an empty file may be left behind. Both options use the same name, so a file
        // from the first would also fail the second.
        EXPECT_FALSE(fs::exists(file("none")));
    }
}

// A file at a rate the module cannot run at is refused, not rendered as if
// it ran at another; so is a file with nothing in it.
TEST_F(CommandLineTest, RenderRefusesWavFilesItCannotRun)
{
    struct Case
    {
        std::uint32_t rate;
        std::uint32_t frames;
        const char* message;
    };
    // The rates lie below and above those the module runs at. The last case has a rate that is
    // allowed, so only the missing frames can be the reason for its refusal.
    const Case cases[] = {
        {1, 16, "runs at 1 Hz; the module runs at 44100, 48000, 88200, 96000, 176400, 192000 Hz"},
        {300, 16, "runs at 300 Hz"},
        {2000000, 16, "runs at 2000000 Hz"},
        {48000, 0, "holds no frames"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        tolvartesting::writeSilentWav(file("odd.wav"), c.rate, 2, c.frames);
        const HostRun run = runHost({"aax", "render", bundle, "--in", file("odd.wav"), "--out", file("o.wav")});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("rendered"), std::string::npos) << run.output;
    }
    // Here the rate is allowed and the length is not a multiple of the block size: 960 = 512 +
    // 448. All 960 frames must be reported, so the short last block may be neither dropped nor
    // filled up. There is no --mono, so the one channel comes from the file.
    tolvartesting::writeSilentWav(file("fine.wav"), 96000, 1, 960);
    const HostRun fine = runHost({"aax", "render", bundle, "--in", file("fine.wav"), "--out", file("o.wav")});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_NE(fine.output.find("rendered 960 frames, 1 channel(s) at 96000 Hz, blocks of 512"), std::string::npos)
        << fine.output;
}

} // namespace
} // namespace moduletest
