// Generate renders runs of samples at once; NextSample renders one at a time and is the chip's
// definition. Random register streams, written between runs of random length, must sound the
// same either way, sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "pc/opl2/chip.h"
#include "tests/opl2/voice.h"

namespace {

using opl2_test::kOperatorOffset;
using pc::opl2::StampedWrite;

// What a stream leans towards: how often rhythm mode is switched, how long the pauses run.
struct Flavour {
  const char* name;
  unsigned rhythm_percent;  // of the writes that go to BDh
  std::size_t longest_gap;  // samples between two clusters of writes, at most
  unsigned loud_percent;    // operators written with a low total level
};

class Stream {
 public:
  Stream(std::uint32_t seed, const Flavour& flavour) : random_(seed), flavour_(flavour) {}

  std::vector<StampedWrite> Make(std::size_t length) {
    std::vector<StampedWrite> writes;
    Add(writes, 0, 0x01, 0x20);
    for (std::size_t at = 0; at < length; at += Below(flavour_.longest_gap) + 1) {
      const unsigned cluster = Below(12) + 1;
      for (unsigned k = 0; k < cluster; ++k) AddOne(writes, at);
    }
    return writes;
  }

 private:
  unsigned Below(std::size_t n) { return static_cast<unsigned>(random_() % n); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(random_()); }
  static void Add(std::vector<StampedWrite>& w, std::size_t at, int reg, int value) {
    w.push_back({at, static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value)});
  }

  // Operator settings of every kind, keys that come and go, retuning, connection and feedback,
  // waveforms with waveform select on and off, and now and then rhythm mode and its keys.
  void AddOne(std::vector<StampedWrite>& w, std::size_t at) {
    const int ch = static_cast<int>(Below(9));
    const int op = kOperatorOffset[ch] + (Below(2) ? 3 : 0);
    switch (Below(14)) {
      case 0:
        Add(w, at, 0x20 + op, Byte());
        break;
      case 1:
        Add(w, at, 0x40 + op, Below(100) < flavour_.loud_percent ? Byte() & 0xCF : Byte());
        break;
      case 2:
      case 3:
        Add(w, at, 0x60 + op, Byte());
        break;
      case 4:
        Add(w, at, 0x80 + op, Byte());
        break;
      case 5:
        Add(w, at, 0xE0 + op, Byte());
        break;
      case 6:
        Add(w, at, 0xA0 + ch, Byte());
        break;
      case 7:
      case 8:
      case 9:
        Add(w, at, 0xB0 + ch, Byte() & 0x3F);  // key on or off, block, F-number's top bits
        break;
      case 10:
        Add(w, at, 0xC0 + ch, Byte() & 0x0F);
        break;
      case 11: {
        const bool rhythm = Below(100) < flavour_.rhythm_percent;
        Add(w, at, 0xBD, (Byte() & 0xC0) | (rhythm ? 0x20 | (Byte() & 0x1F) : 0));
        break;
      }
      case 12:
        Add(w, at, 0x01, Below(4) ? 0x20 : 0x00);
        break;
      default:
        Add(w, at, 0x08, Byte() & 0x40);
        break;
    }
  }

  std::mt19937 random_;
  Flavour flavour_;
};

// The same writes with Generate between them, its runs cut at random lengths as well.
std::vector<std::int16_t> InRuns(const std::vector<StampedWrite>& writes, std::size_t length,
                                 std::uint32_t seed) {
  pc::opl2::Chip chip;
  std::mt19937 random(seed);
  std::vector<std::int16_t> out(length);
  std::size_t next = 0;
  std::size_t done = 0;
  while (done < length) {
    for (; next < writes.size() && writes[next].sample <= done; ++next)
      chip.Write(writes[next].reg, writes[next].value);
    std::size_t run = length - done;
    if (next < writes.size())
      run = std::min(run, static_cast<std::size_t>(writes[next].sample - done));
    run = std::min<std::size_t>(run, random() % 3000 + 1);
    chip.Generate(out.data() + done, run);
    done += run;
  }
  return out;
}

constexpr Flavour kFlavours[] = {
    {"Melodic", 0, 4000, 80},
    {"Busy", 0, 200, 50},
    {"Rhythm", 60, 2000, 80},
    {"Sparse", 10, 20000, 80},
};

void PrintTo(const Flavour& f, std::ostream* out) {
  *out << f.name;
}

class RunsOfSamples : public testing::TestWithParam<Flavour> {};

TEST_P(RunsOfSamples, SoundAsOneSampleAtATime) {
  constexpr std::size_t kLength = 300'000;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    const std::vector<StampedWrite> writes = Stream(seed, GetParam()).Make(kLength);
    const std::vector<std::int16_t> expected = opl2_test::OneSampleAtATime(writes, kLength);
    const std::vector<std::int16_t> ours = InRuns(writes, kLength, seed);
    const auto loud = std::count_if(expected.begin(), expected.end(),
                                    [](std::int16_t v) { return std::abs(v) > 256; });
    EXPECT_GT(loud, static_cast<std::ptrdiff_t>(kLength / 20)) << "seed " << seed;
    std::size_t first = 0;
    while (first < kLength && ours[first] == expected[first]) ++first;
    EXPECT_EQ(first, kLength) << "seed " << seed << ": first different sample";
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, RunsOfSamples, testing::ValuesIn(kFlavours),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
