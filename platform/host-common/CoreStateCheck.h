// What a host checks of a core state block before it hands the block to a
// module: the tags and sizes that both modules' readers accept. A block that
// passes restores in either module; one that fails would be ignored by them,
// so the host says why instead of reporting a restore that never happened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvarhost {

// Largest state file either host reads: far above any real state, far
// below what would take long to read.
constexpr std::uint64_t kMaxStateFileBytes = 64u << 20;

// True with a description of the block ("the core's own chunk of 212
// bytes"), or false with the reason it is no block a module takes.
bool checkCoreStateBlock(const std::vector<std::uint8_t>& block, std::string* text);
// The same for a block a module saved: false with the error to report when
// it is none that a module would restore (a module without a core saves 8
// zero bytes), so that no file claims to hold a state.
bool checkSavedCoreState(const std::vector<std::uint8_t>& block, std::string* error);

} // namespace tolvarhost
