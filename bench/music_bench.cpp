// The player's cost per tick on the built-in tune, and the validator's speed against a plain
// copy of the same bytes. Run by hand; report ratios.
#include <benchmark/benchmark.h>

#include "bench/yardstick.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/builtin.h"
#include "music/analysis/validator.h"
#include "music/loader.h"
#include "music/player.h"
#include "music/sequencer.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace {

class SilentHost : public pc::Host {};

// One tick of the built-in tune, OPL2 writes through the emulated ports included.
void BM_MusicTick(benchmark::State& state) {
  SilentHost host;
  pc::Machine machine(host);
  auto platform = std::make_unique<platform::Platform>(machine);
  music::Player player;
  if (!music::MusicInit(player, *platform, data::Tune())) {
    state.SkipWithError("no built-in tune");
    return;
  }
  for (auto _ : state) music::MusicTick(player, *platform);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MusicTick);

void BM_ValidateTune(benchmark::State& state) {
  const auto tune = data::Tune();
  for (auto _ : state) {
    auto verdict = music::ValidateModule(tune);
    benchmark::DoNotOptimize(verdict);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tune.size()));
}
BENCHMARK(BM_ValidateTune);

void BM_CopyTune(benchmark::State& state) {
  const auto tune = data::Tune();
  std::vector<std::uint8_t> copy(tune.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), tune.data(), tune.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tune.size()));
}
BENCHMARK(BM_CopyTune);

}  // namespace

VESNA_BENCH_MAIN()
