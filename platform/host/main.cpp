// tolvar-host: the project's command-line host for its plug-in modules.
#include "AaxVerbs.h"
#include "MessageBoxAnswer.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    tolvartesting::answerMessageBoxesOnStandardError();
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() >= 2 && words[0] == "aax")
        return tolvarhost::runAaxVerb(words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    if (!words.empty() && words[0] == "compare")
        return tolvarhost::runCompare(std::vector<std::string>(words.begin() + 1, words.end()));
    tolvarhost::printUsage();
    return 2;
}
