// The program bank: named sets of parameter values, eight of them from the
// factory. The current program's values live in the effect's live parameters
// (see EqualiserEffect); the bank holds what every other program stores.
// Touched on the main thread only.
#pragma once

#include "parameter_table.h"

#include <array>

namespace tarvine {

constexpr int kProgramCount = 8;
constexpr int kProgramNameSize = 24; // 23 characters and the terminating zero

struct Program
{
    char name[kProgramNameSize] = {};
    ParameterValues values{};
};

using ProgramBank = std::array<Program, kProgramCount>;

ProgramBank factoryPrograms();

// Stores at most 23 characters of name.
void setProgramName(Program& program, const char* name);

} // namespace tarvine
