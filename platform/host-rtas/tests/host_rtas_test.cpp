// The RTAS module's command-line host on the module with the equaliser:
// listing, WAV in and out, the bypass switch, typed values, and a clear
// message with a failing exit for everything it cannot do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProgramRun.h"
#include "TestFiles.h"
#include "WavFile.h"

namespace {

namespace fs = std::filesystem;
using tolvartesting::ProgramRun;

// Runs the built host as a separate program, so that exit codes and printed text are tested as a
// user meets them. Each test works in a temporary folder of its own.
class HostRtasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps tests that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("tolvar-host-rtas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same name can come up again in a later run, so what an interrupted run left behind
        // is cleared first.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Only builds the path. Several cases rely on that and name a file that does not exist.
    std::string file(const char* name) const { return (folder / name).string(); }

    // Puts the core folder in front and the module at the end, so a test gives only the options it
    // is about. Even an empty list therefore counts as a call with a module, not as one that
    // prints the usage.
    ProgramRun Host(std::vector<std::string> words) const
    {
        words.insert(words.begin(), {"--core-dir", TOLVAR_CORE_DIR});
        words.push_back(TOLVAR_RTAS_MODULE);
        return tolvartesting::runProgram(TOLVAR_HOST_RTAS, words);
    }

    fs::path folder;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Covers both parts of the listing: one line per effect type, then the controls of a process of
// the default type. The first and the last control are looked for, so a listing that stops early
// fails.
TEST_F(HostRtasTest, ListNamesStemFormatsAndControls)
{
    const ProgramRun run = Host({"--list"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The number in a control's name belongs to the module and is two lower than the number the
    // host uses: control 26 is named "24: Output Gain".
    for (const char* line : {"type 0 ZTVs RTAS, mono in, mono out", "type 1 ZTVm RTAS, stereo in, stereo out",
                             "type 2 ZTVa AudioSuite, mono in, mono out", "control 1 Master Bypass = Off",
                             "control 26 24: Output Gain = 0.0 dB"})
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
}

// A WAV file goes in and comes out with the summary the AAX host prints; the
// bypass switch gives the input back (the equaliser has no latency).
TEST_F(HostRtasTest, RendersWavFilesWithAndWithoutBypass)
{
    // The first render only makes the input for the other two. What matters below is that both
    // start from the same file.
    ASSERT_EQ(Host({"--type", "1", "--render", "4800", "--signal", "noise", "--rate", "48000", "--out", file("in.wav")})
                  .exitCode,
              0);
    // No --rate is given, so the 48000 in the expected summary shows that the rate comes from the
    // file and not from the default of 44100. The 4800 frames are no multiple of 512, so a short
    // last block is covered too.
    const ProgramRun boosted = Host({"--type", "1", "--in", file("in.wav"), "--out", file("eq.wav"), "--set", "26=0.9"});
    ASSERT_EQ(boosted.exitCode, 0) << boosted.output;
    EXPECT_TRUE(Contains(boosted.output, "rendered 4800 frames, 2 channel(s) at 48000 Hz, blocks of 512 in real time "
                                         "of type 'ZTVm', to " + file("eq.wav")))
        << boosted.output;
    EXPECT_TRUE(Contains(boosted.output, "input:  peak ")) << boosted.output;
    // Keeps the same gain setting as the run before. With neutral controls the output could match
    // the input even if the bypass did nothing.
    const ProgramRun bypassed =
        Host({"--type", "1", "--in", file("in.wav"), "--out", file("dry.wav"), "--set", "26=0.9", "--bypass"});
    ASSERT_EQ(bypassed.exitCode, 0) << bypassed.output;
    EXPECT_TRUE(Contains(bypassed.output, "master bypass on")) << bypassed.output;

    tolvarhost::Audio in, eq, dry;
    std::string error;
    ASSERT_TRUE(tolvarhost::readWav(file("in.wav"), &in, &error)) << error;
    ASSERT_TRUE(tolvarhost::readWav(file("eq.wav"), &eq, &error)) << error;
    ASSERT_TRUE(tolvarhost::readWav(file("dry.wav"), &dry, &error)) << error;
    ASSERT_EQ(in.frames(), 4800u);
    // An exact comparison of samples works because the files hold 32-bit floats, so writing and
    // reading back does not round them.
    EXPECT_EQ(dry.channels, in.channels);
    // Guards the comparison above: if the gain had no effect, the bypassed file would prove
    // nothing.
    EXPECT_NE(eq.channels, in.channels);
    EXPECT_EQ(eq.sampleRate, 48000);
}

TEST_F(HostRtasTest, OfflineTypeRendersTheWholeFile)
{
    // Type 2 is the AudioSuite one, so this takes the offline path. 3000 frames are five blocks of
    // 512 and a rest of 440, and the summary has to count them all.
    const ProgramRun run = Host({"--type", "2", "--render", "3000", "--signal", "sweep", "--out", file("o.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "rendered 3000 frames, 1 channel(s) at 44100 Hz, blocks of 512 in an AudioSuite "
                                     "pass of type 'ZTVa'"))
        << run.output;
}

// A text goes through the control's typed entry: the library's reads a
// number (with an optional prefix) as the core's value.
TEST_F(HostRtasTest, SetTakesWhatTheControlsTypedEntryTakes)
{
    // The listing comes after the controls are set, so it shows the module's own reading of the
    // text. It is the same +19.2 dB that a plain 0.9 gives in the save and load test.
    const ProgramRun run = Host({"--set", "26= 0.9", "--list"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "control 26 24: Output Gain = +19.2 dB")) << run.output;
}

// The state is saved from the default stereo type and loaded into the mono type 0, so this also
// shows that a state is not tied to one effect type.
TEST_F(HostRtasTest, SaveAndLoadReportWhatChanged)
{
    const ProgramRun saved = Host({"--set", "26=0.9", "--save", file("state.block")});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_TRUE(Contains(saved.output, "bytes (the core's own chunk of")) << saved.output;
    const ProgramRun loaded = Host({"--type", "0", "--load", file("state.block")});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    // A new process starts at 0.0 dB and only the gain was moved before saving, so exactly one of
    // the 26 controls may be reported.
    EXPECT_TRUE(Contains(loaded.output, "1 of 26 parameter(s) changed\n  24: Output Gain: 0.0 dB -> +19.2 dB"))
        << loaded.output;
}

// Goes through bad options, unusable audio files and damaged state files, and expects each to be
// refused with its own message. The damaged blocks are derived from a real one, so that each
// differs from it in one known way.
TEST_F(HostRtasTest, FailuresAreToldAndExitNonZero)
{
    std::vector<std::uint8_t> good;
    ASSERT_EQ(Host({"--save", file("good.block")}).exitCode, 0);
    {
        std::ifstream in(file("good.block"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keeps the offsets counted back from the end below from wrapping around.
    ASSERT_GT(good.size(), 16u);
    std::vector<std::uint8_t> wrongTag = good;
    // Changes the third byte of the last group of four but one. The lowest bit turns 0x30 into
    // 0x31, which is why the message expected below names 0x00003100.
    wrongTag[wrongTag.size() - 6] ^= 0x01;
    tolvartesting::writeBytes(file("wrong-tag.block"), wrongTag);
    std::vector<std::uint8_t> oneTag = good;
    // The same change in the very last group, which leaves the tag before it intact and so leads
    // to another message.
    oneTag[oneTag.size() - 2] ^= 0x01;
    tolvartesting::writeBytes(file("one-tag.block"), oneTag);
    tolvartesting::writeBytes(file("truncated.block"), std::vector<std::uint8_t>(good.begin(), good.begin() + 40));
    // One byte less than the 12 that the expected message names as the minimum.
    tolvartesting::writeBytes(file("eleven.block"), std::vector<std::uint8_t>(good.begin(), good.begin() + 11));
    // With every byte alike, the tag reads 0xA5A5A5A5 in whichever byte order it is taken.
    tolvartesting::writeBytes(file("garbage.block"), std::vector<std::uint8_t>(300, 0xA5));
    tolvartesting::writeBytes(file("empty.block"), {});
    fs::create_directories(file("folder"));
    { std::ofstream(file("huge.block")); }
    // One byte over 64 MiB, 67108864 + 1, the size that the expected message repeats.
    fs::resize_file(file("huge.block"), (64u << 20) + 1); // sparse: no disk is used
    // The two files with odd rates are mono, so with type 0 they pass the channel check and reach
    // the one for the rate.
    tolvartesting::writeSilentWav(file("300.wav"), 300, 1, 64);
    tolvartesting::writeSilentWav(file("2mhz.wav"), 2000000, 1, 64);
    tolvartesting::writeSilentWav(file("stereo.wav"), 44100, 2, 64);
    // A valid header with no frames: it opens without an error and has to be caught by the check
    // for emptiness.
    tolvartesting::writeSilentWav(file("empty.wav"), 44100, 1, 0);
    tolvartesting::writeSilentWav(file("mono48.wav"), 48000, 1, 64);

    // The words are what Host puts between the core folder and the module; the message is a part
    // of the output, not all of it.
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // Many cases carry --list only to have something to do, since a lone --set would end in the
    // "nothing to do" message instead. The type numbers show two stages: -1 is refused while the
    // options are read, 7 only once the module has told how many types it has.
    const Case cases[] = {
        {{"--type", "abc", "--list"}, "--type wants the number of an effect type, not \"abc\""},
        {{"--type", "-1", "--list"}, "--type wants the number of an effect type, not \"-1\""},
        {{"--type", "7", "--list"}, "no effect type 7: the module has types 0 to 2"},
        {{"--rate", "abc", "--list"}, "--rate wants one of 44100, 48000, 88200, 96000, 176400, 192000 Hz, not \"abc\""},
        {{"--rate", "1000", "--list"}, "--rate wants one of"},
        {{"--set", "2=abc", "--list"}, "control 2 (0: Low Cut Freq) does not take the text \"abc\""},
        {{"--set", "9=+3dB", "--list"}, "control 9 (7: Peak 1 Gain) does not take the text \"+3dB\""},
        {{"--set", "2=nan", "--list"}, "the value of control 2 (0: Low Cut Freq) must be a number from 0 to 1, not \"nan\""},
        {{"--set", "2=1.5", "--list"}, "must be a number from 0 to 1, not \"1.5\""},
        {{"--set", "2=", "--list"}, "--set 2= has no value"},
        {{"--set", "2", "--list"}, "--set wants ID=VALUE"},
        {{"--set", "99=0.5", "--list"}, "no control \"99\": the module's controls are 1 to 26"},
        {{"--set", "abc=0.5", "--list"}, "no control \"abc\""},
        {{"--set", "0=0.5", "--list"}, "no control \"0\""},
        {{"--render", "abc"}, "--render wants a whole number of frames from 1 to 33554432"},
        {{"--render", "0"}, "--render wants a whole number of frames"},
        {{"--render", "99999999999"}, "(what the host holds)"},
        {{"--render", "64", "--signal", "hum"}, "no test signal \"hum\""},
        {{"--render", "64", "--block", "0"}, "--block wants a whole number of frames from 1 to 65536"},
        {{"--signal", "noise"}, "--signal wants --render FRAMES"},
        {{"--out", file("o.wav"), "--list"}, "--out, --bypass and --block want a render"},
        {{"--bypass", "--list"}, "--out, --bypass and --block want a render"},
        {{"--render", "64", "--in", file("300.wav")}, "not both"},
        {{"--type", "0", "--in", file("300.wav")}, "runs at 300 Hz; the module runs at 44100"},
        {{"--type", "0", "--in", file("2mhz.wav")}, "runs at 2000000 Hz"},
        {{"--type", "0", "--in", file("stereo.wav")}, "has 2 channel(s); effect type 0 takes mono input"},
        {{"--type", "0", "--in", file("empty.wav")}, "holds no frames"},
        {{"--type", "0", "--in", file("mono48.wav"), "--rate", "44100"}, "runs at 48000 Hz, not at the --rate 44100"},
        {{"--type", "0", "--in", file("absent.wav")}, "cannot read the audio file"},
        {{"--load", file("folder")}, "is a folder, not a state file"},
#ifndef _WIN32
        // Windows' files that are neither regular files nor folders are its
        // devices, which std::filesystem there takes for absent names.
        {{"--load", "/dev/null"}, "is not a regular file"},
#endif
        {{"--load", file("absent.block")}, "no such file"},
        {{"--load", file("huge.block")}, "holds 67108865 bytes, more than a state file can"},
        {{"--load", file("empty.block")}, "holds 0 bytes; a core state block has at least 12"},
        {{"--load", file("eleven.block")}, "holds 11 bytes"},
        {{"--load", file("truncated.block")}, "which no module restores"},
        {{"--load", file("wrong-tag.block")}, "ends in the tag 0x00003100, which no module restores"},
        {{"--load", file("one-tag.block")}, "has the core-chunk tag 0x00003000 only once at its end"},
        {{"--load", file("garbage.block")}, "ends in the tag 0xA5A5A5A5"},
        {{"--save", file("folder")}, "cannot write the state file"},
        {{"--list", "--loud"}, "unknown option --loud"},
        {{}, "nothing to do: give --list, --render, --in, --load or --save"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, as all of them share the same assertions.
        SCOPED_TRACE(c.message);
        const ProgramRun run = Host(c.words);
        // Exactly 1, so a crash or the usage exit of 2 does not pass as a reported failure.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
        // A refused request must not have printed a finished render or a restored state before it
        // failed.
        EXPECT_FALSE(Contains(run.output, "rendered")) << run.output;
        EXPECT_FALSE(Contains(run.output, "restored")) << run.output;
    }
}

// Without a core the module saves the empty block, which no module
// restores: no file claims to hold a state.
TEST_F(HostRtasTest, SavingWithoutACoreIsAnError)
{
    // The folder exists but is empty, so the run passes the folder check and gets as far as the
    // save.
    fs::create_directories(file("no-core"));
    const ProgramRun run = tolvartesting::runProgram(
        TOLVAR_HOST_RTAS, {"--core-dir", file("no-core"), "--save", file("none"), TOLVAR_RTAS_MODULE});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Eight bytes are fewer than the 12 a core state block has at least.
    EXPECT_TRUE(Contains(run.output, "the module gave no state that a module restores: its block holds 8 bytes"))
        << run.output;
    // Shows that the block is checked before the file is opened; otherwise an empty or useless
    // file would be left.
    EXPECT_FALSE(fs::exists(file("none")));
}

TEST_F(HostRtasTest, ModuleAndCoreFolderMustExist)
{
    // Calls the program directly because Host would add the real module and core folder. --list is
    // needed to get past the check for something to do.
    const ProgramRun noModule = tolvartesting::runProgram(TOLVAR_HOST_RTAS, {"--list", file("absent.dpm")});
    EXPECT_EQ(noModule.exitCode, 1);
    EXPECT_TRUE(Contains(noModule.output, "no module file at")) << noModule.output;
    // Here the module is the real one, so the core folder is the only thing that can be wrong.
    const ProgramRun noCoreDir =
        tolvartesting::runProgram(TOLVAR_HOST_RTAS, {"--core-dir", file("absent"), "--list", TOLVAR_RTAS_MODULE});
    EXPECT_EQ(noCoreDir.exitCode, 1);
    EXPECT_TRUE(Contains(noCoreDir.output, "is no folder")) << noCoreDir.output;
    // Without any words the program prints its usage and answers 2, not the 1 of a failed request.
    EXPECT_EQ(tolvartesting::runProgram(TOLVAR_HOST_RTAS, {}).exitCode, 2);
}

} // namespace
