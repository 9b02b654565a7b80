// The whole intro headless, paced by WaitRetrace on the virtual clock, and one frame of a fade.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/yardstick.h"
#include "driver/intro.h"
#include "hosts/headless_host.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {

// Retraces per CPU second; the "x_real_time" counter is the PC's seconds per CPU second.
void HeadlessRun(benchmark::State& state, const pc::RunOptions& options) {
  std::uint64_t retraces = 0;
  std::uint64_t dots = 0;
  for (auto _ : state) {
    pc::HeadlessHost host;
    std::string error;
    if (!host.Open(options, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    pc::Machine machine(host);
    auto intro = std::make_unique<driver::Intro>(machine);
    driver::RunIntro(*intro);
    host.recording().Finish(machine);
    retraces += host.recording().retraces_caught();
    dots += machine.now();
  }
  state.counters["retraces"] =
      benchmark::Counter(static_cast<double>(retraces), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(dots) / static_cast<double>(pc::kDotClock), benchmark::Counter::kIsRate);
}

pc::RunOptions EscapeAt(std::uint64_t retrace) {
  pc::RunOptions options;
  options.escape_at = retrace;
  return options;
}

// Escape held from the first retrace: the hearts' 1,024 frames and little else.
void BM_HeadlessEscapeHeld(benchmark::State& state) {
  HeadlessRun(state, EscapeAt(1));
}
BENCHMARK(BM_HeadlessEscapeHeld)->Unit(benchmark::kMillisecond);

// The default run: Escape at retrace 6,200.
void BM_HeadlessRun(benchmark::State& state) {
  HeadlessRun(state, EscapeAt(6200));
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond);

void BM_HeadlessRunWithWav(benchmark::State& state) {
  pc::RunOptions options = EscapeAt(6200);
  const auto path = std::filesystem::temp_directory_path() / "vesna-bench.wav";
  options.wav_path = path.string();
  HeadlessRun(state, options);
  std::filesystem::remove(path);
}
BENCHMARK(BM_HeadlessRunWithWav)->Unit(benchmark::kMillisecond);

// One frame of a fade without its retrace: every component stepped and the DAC written.
void BM_FadeFrame(benchmark::State& state) {
  pc::Host host;
  pc::Machine machine(host);
  auto p = std::make_unique<platform::Platform>(machine);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    if (!platform::FadeStep(*p))
      p->TargetPalette.fill(static_cast<std::uint8_t>(p->CurrentPalette[0] == 0 ? 63 : 0));
    platform::WritePalette(*p, p->CurrentPalette);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FadeFrame);

}  // namespace

VESNA_BENCH_MAIN()
