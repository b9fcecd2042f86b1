// tolvar-host-rtas: loads the RTAS module as a DAE host would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostCommands.h"
#include "MessageBoxAnswer.h"

namespace {

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: tolvar-host-rtas [--core-dir DIR] [--list] [--type N] [--rate HZ]\n"
                 "                        [--set CONTROL=VALUE]... [--load FILE] [--render FRAMES]\n"
                 "                        [--save FILE] MODULE\n"
                 "  VALUE is the core's 0..1 value; control 1 is the master bypass.\n");
}

bool ParseControl(const char* text, HostOptions& options)
{
    const char* equals = std::strchr(text, '=');
    if (equals == nullptr)
        return false;
    options.controls.emplace_back(std::atoi(text), std::atof(equals + 1));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    tolvartesting::answerMessageBoxesOnStandardError();
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options.list = true;
        } else if (arg == "--core-dir" && hasValue) {
            options.coreDir = argv[++i];
        } else if (arg == "--type" && hasValue) {
            options.typeIndex = std::atoi(argv[++i]);
        } else if (arg == "--rate" && hasValue) {
            options.sampleRate = std::atoi(argv[++i]);
        } else if (arg == "--set" && hasValue) {
            if (!ParseControl(argv[++i], options)) {
                PrintUsage();
                return 2;
            }
        } else if (arg == "--render" && hasValue) {
            options.renderFrames = std::atoi(argv[++i]);
        } else if (arg == "--save" && hasValue) {
            options.saveFile = argv[++i];
        } else if (arg == "--load" && hasValue) {
            options.loadFile = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.modulePath.empty()) {
            options.modulePath = arg;
        } else {
            PrintUsage();
            return 2;
        }
    }
    if (options.modulePath.empty()) {
        PrintUsage();
        return 2;
    }
    return RunHost(options);
}
