// The modules kept as files in tests/fixtures/music: they seed the fuzzer, and one holds the
// expected register traffic. The stand-in tune served as the built-in one until the real tune
// was composed.
#pragma once

#include <string>
#include <vector>

#include "module_builder.h"

namespace music_test {

// Four instruments, three patterns (an opening and two looping halves), speed 2.
Module StandInTune();

struct Fixture {
  std::string name;  // tests/fixtures/music/<name>.rad
  Module module;
  std::string refusal;            // what the validator says of it; empty for a module it accepts
  std::vector<std::uint8_t> raw;  // the file's bytes as they are, for what the builder cannot make
};

std::vector<Fixture> Fixtures();

// The file's bytes: `raw`, or else the module built.
std::vector<std::uint8_t> FileBytes(const Fixture& fixture);

}  // namespace music_test
