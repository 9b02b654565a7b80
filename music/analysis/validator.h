// Checks a module from outside before the player meets it: everything the player reads while
// playing it must lie inside the module's bytes and within the player's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace music {

struct Verdict {
  std::string_view problem;  // the first problem found, a short phrase; empty when accepted
  bool ok() const { return problem.empty(); }
};

Verdict ValidateModule(std::span<const std::uint8_t> module);

}  // namespace music
