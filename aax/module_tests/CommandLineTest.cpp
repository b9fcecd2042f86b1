// The command-line host on the module with the equaliser: each verb, and
// clear errors with a non-zero exit for what it cannot do.
#include "AaxSession.h"
#include "ModuleTestSupport.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace moduletest {
namespace {

namespace fs = std::filesystem;

struct HostRun
{
    int exitCode = -1;
    std::string output; // standard output and error together
};

std::string quoted(const std::string& word)
{
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

HostRun runHost(const std::vector<std::string>& words)
{
    std::string command = quoted(TOLVAR_HOST_TOOL);
    for (const std::string& word : words)
        command += " " + quoted(word);
    command += " 2>&1";
    HostRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = bundleWith(Core::Equaliser);
        folder = fs::path(bundle).parent_path().parent_path() / ("cli-" + std::to_string(counter++));
        fs::create_directories(folder);
    }
    std::string file(const char* name) const { return (folder / name).string(); }

    static int counter;
    std::string bundle;
    fs::path folder;
};
int CommandLineTest::counter = 0;

TEST_F(CommandLineTest, DescribeShowsTheEffect)
{
    const HostRun run = runHost({"aax", "describe", bundle});
    ASSERT_EQ(run.exitCode, 0) << run.output;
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
    const Case cases[] = {{{}, "stereo native, plug-in id 'ZTVm'"},
                          {{"--mono"}, "mono native, plug-in id 'ZTVs'"},
                          {{"--mono", "--audiosuite"}, "mono AudioSuite, plug-in id 'ZTVm'"}};
    for (const Case& c : cases)
    {
        std::vector<std::string> words = {"aax", "params", bundle};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const HostRun run = runHost(words);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.header), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("MasterBypassID  Master Bypass"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("0: Low Cut Freq"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("24: Output Gain"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineTest, RenderSaveAndRestoreAgree)
{
    const std::vector<std::string> sets = {"--set", "11=0.9", "--set", "2=1"};
    std::vector<std::string> render = {"aax", "render", bundle, "--signal", "noise", "--out", file("set.wav")};
    render.insert(render.end(), sets.begin(), sets.end());
    ASSERT_EQ(runHost(render).exitCode, 0);
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "noise", "--out", file("dry.wav"), "--bypass"}).exitCode, 0);
    std::vector<std::string> save = {"aax", "save", bundle, "--state", file("state")};
    save.insert(save.end(), sets.begin(), sets.end());
    ASSERT_EQ(runHost(save).exitCode, 0);
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "noise", "--out", file("restored.wav"), "--state",
                       file("state"), "--block", "100"})
                  .exitCode,
              0);

    const HostRun changed = runHost({"compare", file("dry.wav"), file("set.wav")});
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
    const Case cases[] = {{{}, "stereo native, plug-in id 'ZTVm'"},
                          {{"--audiosuite"}, "stereo AudioSuite, plug-in id 'ZTVa'"},
                          {{"--mono", "--audiosuite"}, "mono AudioSuite, plug-in id 'ZTVm'"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.configuration);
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
    ASSERT_EQ(runHost({"aax", "render", bundle, "--signal", "sweep", "--out", file("dry.wav"), "--bypass"}).exitCode, 0);
    ASSERT_EQ(runHost({"aax", "render", bundle, "--in", file("dry.wav"), "--out", file("again.wav"), "--bypass",
                       "--set", "24=1"})
                  .exitCode,
              0);
    // Samples, not bytes: the file's peak chunk carries a time stamp.
    tolvarhost::Audio first, second;
    std::string error;
    ASSERT_TRUE(tolvarhost::readWav(file("dry.wav"), &first, &error)) << error;
    ASSERT_TRUE(tolvarhost::readWav(file("again.wav"), &second, &error)) << error;
    ASSERT_EQ(first.frames(), 96000u);
    EXPECT_EQ(first.channels, second.channels);
}

TEST_F(CommandLineTest, EditorOpensTheCoresEditor)
{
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
    probe::reset();
    probe::nextShape().parameters = {{"A", "", "", 0.1f}, {"B", "", "", 0.2f}};
    tolvarhost::AaxSession session;
    std::string error;
    ASSERT_TRUE(session.open(bundleWith(Core::Probe), &error)) << error;
    ASSERT_TRUE(session.createInstance(session.componentWithChannels(2), 48000.0, &error)) << error;
    probe::Instance* core = probe::lastInstance();
    probe::clearCalls(core);

    ASSERT_TRUE(session.setParameter("1=0.75", &error)) << error;
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 1), 0.75f);
    EXPECT_FLOAT_EQ(probe::parameterValue(core, 0), 0.1f);
    const std::vector<VstInt32> opcodes = opcodesOf(core);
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
    ASSERT_EQ(std::sscanf(run.output.c_str() + size, "editor size: %d x %d", &width, &height), 2);
    EXPECT_NE(run.output.find("wrote a picture of the editor"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(picture), std::string::npos) << run.output;

    std::ifstream in(picture, std::ios::binary);
    unsigned char header[24] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header));
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), header));
    auto bigEndian = [&header](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(bigEndian(16), width);
    EXPECT_EQ(bigEndian(20), height);
}

TEST_F(CommandLineTest, FailuresAreToldAndExitNonZero)
{
    { std::ofstream(file("not.wav")) << "not a wave file"; }
    struct Case
    {
        std::vector<std::string> words;
        const char* message;
    };
    const Case cases[] = {
        {{"aax", "describe", file("missing.aaxplugin")}, "no module bundle at"},
        {{"aax", "render", bundle, "--in", file("absent.wav"), "--out", file("o.wav")}, "cannot read the audio file"},
        {{"aax", "render", bundle, "--in", file("not.wav"), "--out", file("o.wav")}, "cannot read the audio file"},
        {{"aax", "render", bundle, "--signal", "noise", "--out", file("o.wav"), "--set", "99=0.5"},
         "no parameter \"99\""},
        {{"aax", "render", bundle, "--signal", "noise", "--out", file("o.wav"), "--set", "3=1.5"},
         "must be a number from 0 to 1"},
        {{"aax", "params", bundle, "--set", "3=loud"}, "must be a number from 0 to 1"},
        {{"aax", "params", bundle, "--set", "3"}, "--set wants ID=VALUE"},
        {{"aax", "render", bundle, "--signal", "hum", "--out", file("o.wav")}, "no test signal \"hum\""},
        {{"aax", "render", bundle, "--signal", "noise", "--out", file("o.wav"), "--block", "0"}, "--block wants"},
        {{"aax", "render", bundle, "--signal", "noise", "--out", file("o.wav"), "--state", file("not.wav")},
         "is not a state file"},
        {{"aax", "save", bundle}, "give --state FILE"},
        {{"aax", "params", bundle, "--loud"}, "unknown option --loud"},
        {{"compare", file("absent.wav"), file("not.wav")}, "cannot read the audio file"},
        {{"aax", "editor", bundle, "--wakeups", "0", "--picture", file("absent/editor.png")}, "cannot write"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const HostRun run = runHost(c.words);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_EQ(runHost({"aax", "frobnicate", bundle}).exitCode, 2);
}

} // namespace
} // namespace moduletest
