// tolvar-host-rtas: loads the RTAS module as a DAE host would.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Arguments.h"
#include "HostCommands.h"
#include "HostLimits.h"
#include "MessageBoxAnswer.h"
#include "TestSignal.h"

namespace {

// Kept apart from the 1 that Fail answers, so a script can tell a call without arguments from a
// request that failed.
constexpr int kExitUsage = 2;
constexpr long kMaxBlock = 65536;
// Small enough for the later casts to int32_t to keep the value, and for a long of 32 bits as on
// Windows.
constexpr long kMaxIndex = 1L << 30;

// The signal and rate names come from the same functions that word the error messages, so the help
// cannot drift away from them.
void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: tolvar-host-rtas [--core-dir DIR] [--list] [--type N] [--rate HZ]\n"
                 "                        [--set CONTROL=VALUE]... [--load FILE] [--bypass]\n"
                 "                        [--render FRAMES [--signal NAME] | --in FILE.wav] [--out FILE.wav]\n"
                 "                        [--block N] [--save FILE] MODULE\n"
                 "  VALUE is the core's 0..1 value, or a text the control takes as typed entry;\n"
                 "  control 1 is the master bypass. Signals: %s. Rates: %s.\n",
                 tolvarhost::testSignalNames(), tolvarhost::hostSampleRatesText().c_str());
}

// The options as main checks them: false with error set for anything that
// is no clear request.
bool ReadOptions(const tolvarhost::Arguments& arguments, HostOptions* options, std::string* error)
{
    using tolvarhost::parseInteger;
    // Needs the one positional word that Run has made sure of before calling.
    options->modulePath = arguments.positional()[0];
    options->coreDir = arguments.value("--core-dir");
    options->list = arguments.has("--list");
    options->controls = arguments.values("--set");
    options->inFile = arguments.value("--in");
    options->outFile = arguments.value("--out");
    options->bypass = arguments.has("--bypass");
    options->saveFile = arguments.value("--save");
    options->loadFile = arguments.value("--load");
    // The fallback is the field's own default, so "sine" stays when --signal is absent.
    options->signal = arguments.value("--signal", options->signal);
    // A value is parsed only when its option was given; otherwise the default from HostOptions
    // stays. The later options follow the same pattern.
    if (arguments.has("--type") && !parseInteger(arguments.value("--type"), 0, kMaxIndex, &options->typeIndex)) {
        *error = "--type wants the number of an effect type, not \"" + arguments.value("--type") + "\"";
        return false;
    }
    if (arguments.has("--rate")) {
        long rate = 0;
        // Two conditions share one message: the text must be a number, and the number must be a
        // rate the host supports, so "abc" and "1000" fail alike.
        if (!parseInteger(arguments.value("--rate"), 1, kMaxIndex, &rate) || !tolvarhost::isHostSampleRate(rate)) {
            *error = "--rate wants one of " + tolvarhost::hostSampleRatesText() + ", not \"" +
                     arguments.value("--rate") + "\"";
            return false;
        }
        options->sampleRate = rate;
        // Lets InputAudio tell a rate the user asked for from the default of 44100.
        options->rateGiven = true;
    }
    if (arguments.has("--block") && !parseInteger(arguments.value("--block"), 1, kMaxBlock, &options->block)) {
        *error = "--block wants a whole number of frames from 1 to " + std::to_string(kMaxBlock);
        return false;
    }
    if (arguments.has("--render") &&
        !parseInteger(arguments.value("--render"), 1, static_cast<long>(tolvarhost::kMaxRenderFrames),
                      &options->renderFrames)) {
        *error = "--render wants a whole number of frames from 1 to " +
                 std::to_string(tolvarhost::kMaxRenderFrames) + " (what the host holds), not \"" +
                 arguments.value("--render") + "\"";
        return false;
    }
    // Each names an input of its own, and RunProcess takes only one.
    if (arguments.has("--render") && arguments.has("--in")) {
        *error = "give --render FRAMES for a test signal or --in FILE.wav, not both";
        return false;
    }
    const bool renders = arguments.has("--render") || arguments.has("--in");
    // This also refuses --signal next to --in, where the file would silently win over the named
    // signal.
    if (arguments.has("--signal") && !arguments.has("--render")) {
        *error = "--signal wants --render FRAMES for its length";
        return false;
    }
    // Asks whether the option was given, not what it holds: the block size has a default of 512
    // and so never looks unset.
    if ((arguments.has("--out") || arguments.has("--bypass") || arguments.has("--block")) && !renders) {
        *error = "--out, --bypass and --block want a render: give --render FRAMES or --in FILE.wav";
        return false;
    }
    // --set alone is not enough, because its changes would be lost with the process at the end.
    if (!options->list && !renders && !arguments.has("--save") && !arguments.has("--load")) {
        *error = "nothing to do: give --list, --render, --in, --load or --save";
        return false;
    }
    return true;
}

// Turns the words into options and runs them. Words are split first, then the module is counted,
// then the options are checked, so the first problem found is the one reported.
int Run(int argc, char** argv)
{
    tolvarhost::Arguments arguments;
    std::string error;
    // The first list names the options that take a value, the second the plain switches. Without
    // that split, the word after an option could not be told from the module file.
    if (!arguments.parse(std::vector<std::string>(argv + 1, argv + argc),
                         {"--core-dir", "--type", "--rate", "--set", "--render", "--signal", "--in", "--out",
                          "--block", "--save", "--load"},
                         {"--list", "--bypass"}, &error))
        return Fail(error);
    if (argc < 2) {
        PrintUsage();
        return kExitUsage;
    }
    // Refuses none as well as several, which ReadOptions relies on when it takes the first.
    if (arguments.positional().size() != 1)
        return Fail("give exactly one module file");
    HostOptions options;
    if (!ReadOptions(arguments, &options, &error))
        return Fail(error);
    return RunHost(options);
}

} // namespace

int main(int argc, char** argv)
{
    // A module's box would wait for a user on Windows: the host answers it.
    tolvartesting::answerMessageBoxesOnStandardError();
    // Whatever goes wrong ends in a message and a failing exit, not an abort.
    try {
        // RunHost catches what escapes the steps on a process; the handlers here cover the rest,
        // such as reading the options or opening the module.
        return Run(argc, argv);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    } catch (...) {
        return Fail("failed with an exception of the module's own");
    }
}
