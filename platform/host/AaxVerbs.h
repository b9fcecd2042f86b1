// The verbs of "tolvar-host aax": describe, params, render, save, editor.
// Each answers the process's exit code.
#pragma once

#include <string>
#include <vector>

namespace tolvarhost {

int runAaxVerb(const std::string& verb, const std::vector<std::string>& words);
int runCompare(const std::vector<std::string>& words);
void printUsage();

} // namespace tolvarhost
