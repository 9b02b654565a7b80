#include "fixtures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace music_test {
namespace {

constexpr std::uint8_t kLead = 1, kBass = 2, kPad = 3, kBell = 4;

const std::vector<Instrument> kInstruments = {
    {kLead, {0x01, 0x01, 0x00, 0x1A, 0xF3, 0xF2, 0x44, 0x55, 0x06, 0x00, 0x00}},
    {kBass, {0x01, 0x00, 0x00, 0x12, 0xF5, 0xF4, 0x87, 0x77, 0x0A, 0x00, 0x01}},
    {kPad, {0x21, 0x21, 0x03, 0x1C, 0x72, 0x61, 0x24, 0x13, 0x0C, 0x00, 0x00}},
    {kBell, {0x01, 0x07, 0x00, 0x20, 0xF4, 0xF5, 0x56, 0x56, 0x02, 0x00, 0x00}},
};

// One bar is 16 lines; a pattern holds four bars: C, A minor, F, G.
struct Bar {
  const char* bass;
  const char* chord[3];
  std::vector<std::pair<std::uint8_t, const char*>> melody;  // (line in the bar, note)
};

void Add(std::map<std::uint8_t, std::vector<Entry>>& lines, std::uint8_t line, Entry e) {
  lines[line].push_back(e);
}

Pattern Compose(const std::vector<Bar>& bars, bool bell) {
  std::map<std::uint8_t, std::vector<Entry>> lines;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Bar& bar = bars[b];
    const auto start = static_cast<std::uint8_t>(16 * b);
    Add(lines, start, {0, N(bar.bass), kBass});
    Add(lines, start + 8, {0, N(bar.bass), kBass});
    for (std::uint8_t v = 0; v < 3; ++v) {
      Add(lines, start, {static_cast<std::uint8_t>(1 + v), N(bar.chord[v]), kPad, 0xC, 40});
    }
    for (const auto& [at, note] : bar.melody) Add(lines, start + at, {4, N(note), kLead});
    if (bell)
      Add(lines, start, {5, static_cast<std::uint8_t>(N(bar.chord[0]) + 0x20), kBell, 0xC, 30});
  }
  Pattern pattern;
  for (auto& [number, entries] : lines) pattern.push_back({number, std::move(entries)});
  return pattern;
}

}  // namespace

Module StandInTune() {
  const char* c[3] = {"C-3", "E-4", "G-4"};
  const char* am[3] = {"A-3", "C-3", "E-4"};
  const char* f[3] = {"F-3", "A-3", "C-3"};
  const char* g[3] = {"G-3", "B-3", "D-4"};
  auto bar = [](const char* bass, const char* const* chord,
                std::vector<std::pair<std::uint8_t, const char*>> melody) {
    return Bar{bass, {chord[0], chord[1], chord[2]}, std::move(melody)};
  };
  const Pattern opening = Compose(
      {bar("C-2", c, {}), bar("A-2", am, {}), bar("F-2", f, {}), bar("G-2", g, {{12, "D-4"}})},
      true);
  const Pattern first = Compose({bar("C-2", c, {{0, "E-4"}, {4, "G-4"}, {8, "C-4"}, {12, "B-4"}}),
                                 bar("A-2", am, {{0, "A-4"}, {6, "G-4"}, {8, "E-4"}, {14, "off"}}),
                                 bar("F-2", f, {{0, "F-4"}, {4, "A-4"}, {8, "C-4"}, {12, "A-4"}}),
                                 bar("G-2", g, {{0, "G-4"}, {4, "F-4"}, {8, "E-4"}, {12, "D-4"}})},
                                false);
  const Pattern second = Compose({bar("C-2", c, {{0, "G-4"}, {4, "E-4"}, {6, "G-4"}, {8, "C-4"}}),
                                  bar("A-2", am, {{0, "C-4"}, {4, "B-4"}, {8, "A-4"}, {12, "E-4"}}),
                                  bar("F-2", f, {{0, "F-4"}, {4, "G-4"}, {8, "A-4"}, {12, "C-4"}}),
                                  bar("G-2", g, {{0, "B-4"}, {4, "A-4"}, {8, "G-4"}, {12, "D-4"}})},
                                 true);
  return {.flags = 0x42,
          .instruments = kInstruments,
          .orders = {0, 1, 2, 1, 2, 0x81},
          .patterns = {{0, opening}, {1, first}, {2, second}}};
}

namespace {

// A header saying a description follows, and no 0 after it up to the last position in reach.
std::vector<std::uint8_t> EndlessDescription() {
  std::vector<std::uint8_t> bytes(65'536, '.');
  const std::string header = "RAD by REALiTY!!";
  std::copy(header.begin(), header.end(), bytes.begin());
  bytes[16] = 0x10;
  bytes[17] = 0x82;
  return bytes;
}

}  // namespace

std::vector<Fixture> Fixtures() {
  const Instrument probe{1, {0x01, 0x02, 0x45, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B}};
  Module effects{.flags = 3,
                 .instruments = {probe},
                 .orders = {0, 1, 128},
                 .patterns = {{0,
                               {{0, {{0, N("C-3"), 1}, {1, N("G-3"), 1}}},
                                {1, {{0, 0, 0, 0x1, 3}}},
                                {2, {{0, 0, 0, 0x2, 2}}},
                                {3, {{0, N("E-3"), 0, 0x3, 4}}},
                                {4, {{0, 0, 0, 0x3, 0}}},
                                {5, {{0, N("D-3"), 1, 0x5, 2}}},
                                {6, {{0, 0, 0, 0xA, 53}}},
                                {7, {{0, 0, 0, 0xC, 20}, {1, kOff, 0, 0xF, 2}}},
                                {8, {{0, kOff, 1}}},
                                {9, {{0, 0, 0, 0xD, 2}}}}},
                              {1, {{2, {{2, N("A-3"), 1, 0xC, 63}}}}}}};
  Module described{.flags = 1,
                   .description = "Spring tune\nfor 8 March",
                   .instruments = {probe, {9, probe.registers}},
                   .orders = {0},
                   .patterns = {{0, {{0, {{0, N("C#1"), 9}}}, {32, {{8, N("B-7"), 1}}}}}}};
  // One note, its entry the module's last bytes, which end at byte `last`: a description fills
  // the module up to there. Positions are 16-bit, so 65,535 is the last byte in reach.
  auto ends_at = [&probe](std::size_t last) {
    const std::size_t other_bytes = 102;  // header, instrument, order list, table, pattern
    return Module{.flags = 2,
                  .description = std::string(last + 1 - other_bytes, '.'),
                  .instruments = {probe},
                  .orders = {0},
                  .patterns = {{0, {{0, {{0, N("C-4"), 1}}}}}}};
  };
  return {{"effects", effects},
          {"described", described},
          {"stand_in", StandInTune()},
          {"ends_at_65534", ends_at(65'534)},
          {"ends_at_65535", ends_at(65'535)},
          {"ends_at_65536", ends_at(65'536), "pattern data runs past the end"},
          {"endless_description", {}, "description has no end", EndlessDescription()}};
}

std::vector<std::uint8_t> FileBytes(const Fixture& fixture) {
  return fixture.raw.empty() ? Build(fixture.module).bytes : fixture.raw;
}

}  // namespace music_test
