// Seconds of sound synthesised per CPU second ("x_real_time"), and each block's CPU time as a
// multiple of the memcpy yardstick's ("x_memcpy"): the built-in tune's register stream as the
// recorder renders it, one voice sounding alone, dense writes, all nine channels held, and the
// chip idle.
#include <benchmark/benchmark.h>

#include "bench/yardstick.h"

#include <array>
#include <cstdint>
#include <vector>

#include "data/builtin.h"
#include "pc/opl2/chip.h"
#include "pc/opl2/stream.h"
#include "tests/support/played_stream.h"

namespace {

using pc::opl2::Chip;
using pc::opl2::StampedWrite;

constexpr double kSampleRate = pc::opl2::kMasterClock / 72.0;
constexpr std::size_t kBlock = 1024;

// Nine FM voices with feedback, vibrato and tremolo, all held at their sustain level.
void KeyNineVoices(Chip& chip) {
  chip.Write(0x01, 0x20);
  chip.Write(0xBD, 0xC0);
  constexpr std::uint8_t kOffsets[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  for (int ch = 0; ch < 9; ++ch) {
    for (std::uint8_t op : {kOffsets[ch], static_cast<std::uint8_t>(kOffsets[ch] + 3)}) {
      chip.Write(0x20 + op, 0xE1);  // AM, VIB, sustained, MULT 1
      chip.Write(0x40 + op, 0x10);
      chip.Write(0x60 + op, 0xF4);
      chip.Write(0x80 + op, 0x25);
      chip.Write(0xE0 + op, static_cast<std::uint8_t>(ch & 3));
    }
    chip.Write(0xC0 + ch, 0x0E);  // feedback 7, FM
    chip.Write(0xA0 + ch, static_cast<std::uint8_t>(0x41 + 23 * ch));
    chip.Write(0xB0 + ch, 0x32);  // key on, block 4
  }
}

void RealTimeFactor(benchmark::State& state, double samples) {
  state.counters["x_real_time"] =
      benchmark::Counter(samples / kSampleRate, benchmark::Counter::kIsRate);
}

void Run(benchmark::State& state, Chip& chip) {
  std::array<std::int16_t, kBlock> out{};
  {
    const bench::RatioToMemcpy ratio(state);
    for (auto _ : state) {
      chip.Generate(out.data(), out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  RealTimeFactor(state, static_cast<double>(state.iterations()) * kBlock);
}

// A minute of the built-in tune.
std::vector<StampedWrite> TuneStream() {
  return testing_support::PlayedStream(data::Tune(), 1092);
}

void Op(std::vector<StampedWrite>& w, std::uint64_t at, int reg, int value) {
  w.push_back({at, static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value)});
}

// A minute of one voice with feedback, struck every half second; the other channels unused.
std::vector<StampedWrite> OneVoiceStream() {
  std::vector<StampedWrite> w;
  for (const auto& [reg, value] : {std::pair{0x01, 0x20},
                                   {0x20, 0x21},
                                   {0x23, 0x21},
                                   {0x40, 0x10},
                                   {0x43, 0x00},
                                   {0x60, 0xF2},
                                   {0x63, 0xF2},
                                   {0x80, 0x24},
                                   {0x83, 0x24},
                                   {0xC0, 0x0A}})
    Op(w, 0, reg, value);
  for (std::uint64_t t = 10; t < 60 * 49'716; t += 24'858) {
    Op(w, t, 0xA0, 0x41);
    Op(w, t, 0xB0, 0x12);
    Op(w, t + 4'000, 0xB0, 0x32);
  }
  return w;
}

// A minute of nine voices retuned without rest: 155,000 writes, one every three samples.
std::vector<StampedWrite> DenseStream() {
  constexpr std::uint8_t kOffsets[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  std::vector<StampedWrite> w;
  Op(w, 0, 0x01, 0x20);
  for (int ch = 0; ch < 9; ++ch) {
    for (const int op : {int{kOffsets[ch]}, kOffsets[ch] + 3}) {
      Op(w, 0, 0x20 + op, 0x21);
      Op(w, 0, 0x40 + op, 0x08);
      Op(w, 0, 0x60 + op, 0xF4);
      Op(w, 0, 0x80 + op, 0x26);
    }
    Op(w, 0, 0xC0 + ch, 0x06);
    Op(w, 0, 0xA0 + ch, 0x80);
    Op(w, 0, 0xB0 + ch, 0x31);
  }
  for (std::uint64_t t = 1, k = 0; w.size() < 155'000; t += 3, ++k) {
    const int ch = static_cast<int>(k % 9);
    Op(w, t, 0xA0 + ch, static_cast<int>(k * 7 & 0xFF));
    if (k % 4 == 0) Op(w, t, 0x43 + kOffsets[ch], static_cast<int>(k & 0x1F));
  }
  return w;
}

// The stream rendered whole, as the recorder renders it, in each iteration.
void RunStream(benchmark::State& state, const std::vector<StampedWrite>& writes) {
  if (writes.empty()) {
    state.SkipWithError("no stream");
    return;
  }
  const std::size_t length = writes.back().sample + 4'000;
  std::vector<std::int16_t> out(4096);
  {
    const bench::RatioToMemcpy ratio(state);
    for (auto _ : state) {
      pc::opl2::StreamSynth synth;
      pc::opl2::SpanSource source(writes);
      for (std::size_t done = 0; done < length; done += out.size()) {
        synth.Render(out.data(), std::min(out.size(), length - done), source);
        benchmark::DoNotOptimize(out.data());
      }
    }
  }
  RealTimeFactor(state, static_cast<double>(state.iterations()) * static_cast<double>(length));
}

void BM_TuneStream(benchmark::State& state) {
  RunStream(state, TuneStream());
}
BENCHMARK(BM_TuneStream)->Unit(benchmark::kMillisecond);

void BM_OneVoiceStream(benchmark::State& state) {
  RunStream(state, OneVoiceStream());
}
BENCHMARK(BM_OneVoiceStream)->Unit(benchmark::kMillisecond);

void BM_DenseWrites(benchmark::State& state) {
  RunStream(state, DenseStream());
}
BENCHMARK(BM_DenseWrites)->Unit(benchmark::kMillisecond);

void BM_NineVoices(benchmark::State& state) {
  Chip chip;
  KeyNineVoices(chip);
  Run(state, chip);
}
BENCHMARK(BM_NineVoices);

void BM_Idle(benchmark::State& state) {
  Chip chip;
  Run(state, chip);
}
BENCHMARK(BM_Idle);

}  // namespace

VESNA_BENCH_MAIN()
