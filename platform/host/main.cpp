// tolvar-host: the project's command-line host for its plug-in modules.
#include "AaxVerbs.h"
#include "MessageBoxAnswer.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

int runVerb(const std::vector<std::string>& words)
{
    if (words.size() >= 2 && words[0] == "aax")
        return tolvarhost::runAaxVerb(words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    if (!words.empty() && words[0] == "compare")
        return tolvarhost::runCompare(std::vector<std::string>(words.begin() + 1, words.end()));
    tolvarhost::printUsage();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // A module's box would wait for a user on Windows: the host answers it.
    tolvartesting::answerMessageBoxesOnStandardError();
    // Whatever goes wrong ends in a message and a failing exit, not an abort.
    try
    {
        return runVerb(std::vector<std::string>(argv + 1, argv + argc));
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "tolvar-host: %s\n", failure.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "tolvar-host: failed with an exception of the module's own\n");
    }
    return 1;
}
