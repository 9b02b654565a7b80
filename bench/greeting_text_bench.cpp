// A greeting text made into the scroller's bytes and the text's own font: the documented kind of
// greeting in several languages, and the largest text there can be (2,000 full lines using all
// 224 characters a font holds). Run by hand; report each as a multiple of the memcpy yardstick
// and as a share of one frame of the intro (1/70 s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/yardstick.h"
#include "data/glyphs.h"
#include "greeting/text.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// A greeting of the size people write: 21 lines in five scripts, with symbols.
std::vector<std::uint8_t> Typical() {
  const std::string lines =
      "\n\n\n       Dear Mum,\n\n   happy International Women's Day! ♥\n\n"
      "       Дорогая мама, с 8 Марта — люблю!\n\n   Droga Babciu, wszystkiego dobrego!\n"
      "  Chúc mừng ngày Quốc tế Phụ nữ 8/3! 🌷\n     Χρόνια πολλά, μητέρα μου ❤\n\n"
      "              Твоя Аня 💐\n";
  return Bytes(lines + lines);
}

// 2,000 lines of 40 characters, the first 224 of the glyph set in turn.
std::vector<std::uint8_t> Largest() {
  const auto table = data::Glyphs();
  std::string utf8;
  std::size_t k = 0;
  for (int line = 0; line < 2000; ++line) {
    for (int column = 0; column < 40; ++column, k = (k + 1) % 224) {
      const std::uint8_t* record = &table[k * data::kGlyphRecordBytes];
      const char32_t c = record[0] | record[1] << 8 | record[2] << 16;
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    utf8 += '\n';
  }
  return Bytes(utf8);
}

void Convert(benchmark::State& state, const std::vector<std::uint8_t>& text,
             greeting::TextOptions options) {
  if (!greeting::ConvertText(text, options).ok()) state.SkipWithError("the text is refused");
  bench::RatioToMemcpy ratio(state);
  for (auto _ : state) benchmark::DoNotOptimize(greeting::ConvertText(text, options));
}

void BM_TypicalGreeting(benchmark::State& state) {
  Convert(state, Typical(), {});
}

void BM_TypicalGreetingWrappedAndCentred(benchmark::State& state) {
  Convert(state, Typical(), {.wrap = true, .center = true});
}

void BM_LargestText(benchmark::State& state) {
  Convert(state, Largest(), {});
}

BENCHMARK(BM_TypicalGreeting);
BENCHMARK(BM_TypicalGreetingWrappedAndCentred);
BENCHMARK(BM_LargestText);

}  // namespace

VESNA_BENCH_MAIN();
