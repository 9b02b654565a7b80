// A person's own tune: a module of the player's format, taken only when the validator passes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace greeting {

// The player reaches a module through 16-bit positions: what lies past them is not its.
inline constexpr std::size_t kMaxTuneBytes = 65'536;

// Why a file given as a tune is none, named for what it is (a picture, a sound file, a text,
// a document) and with what to give instead; empty when it may be a module. `options` names
// the program's other options for the file's kind.
std::string NotAModule(std::span<const std::uint8_t> file, bool options = true);

// Empty when the player can play `module` safely, else the validator's one-line reason (or
// that it is larger than kMaxTuneBytes).
std::string CheckTune(std::span<const std::uint8_t> module);

}  // namespace greeting
