#include "bench/yardstick.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace bench {
namespace {

using platform::kPixels;
using platform::Plane;

struct Yardstick {
  platform::PlaneArena<> planes{2, nullptr};
  const Plane& from = planes[0];
  Plane& to = planes[1];
  double seconds = 0;  // one copy, the fastest of several timed batches

  Yardstick() { std::fill(planes[0].begin(), planes[0].end(), 7); }
  void Copy() {
    std::memcpy(to.data(), from.data(), kPixels);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
};

Yardstick& TheYardstick() {
  static Yardstick y;
  return y;
}

void Measure(Yardstick& y) {
  constexpr int kWarm = 200;
  constexpr int kBatches = 20;
  constexpr int kCopies = 200;
  for (int i = 0; i < kWarm; ++i) y.Copy();
  double best = 1e9;
  for (int b = 0; b < kBatches; ++b) {
    const double start = CpuSeconds();
    for (int i = 0; i < kCopies; ++i) y.Copy();
    best = std::min(best, (CpuSeconds() - start) / kCopies);
  }
  y.seconds = best;
}

void BM_Memcpy64000(benchmark::State& state) {
  Yardstick& y = TheYardstick();
  const RatioToMemcpy ratio(state);
  for (auto _ : state) y.Copy();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPixels);
}
BENCHMARK(BM_Memcpy64000);

}  // namespace

RatioToMemcpy::~RatioToMemcpy() {
  const double per_iteration = (CpuSeconds() - start_) / static_cast<double>(state_.iterations());
  state_.counters["x_memcpy"] = per_iteration / TheYardstick().seconds;
}

int Main(int argc, char** argv) {
  Yardstick& y = TheYardstick();
  Measure(y);
  const double rate = kPixels / y.seconds;
  const auto distance = platform::PageDistance(y.from.data(), y.to.data());
  if (rate < kMinimumRate) {
    std::fprintf(stderr,
                 "the memcpy yardstick runs at %.2f GB/s, under %.0f GB/s, between buffers %zu "
                 "bytes apart modulo 4 KiB: no figures reported\n",
                 rate / 1e9, kMinimumRate / 1e9, distance);
    return 1;
  }
  std::fprintf(stderr,
               "yardstick: memcpy of %d bytes in %.0f ns (%.1f GB/s), buffers %zu bytes "
               "apart modulo 4 KiB\n",
               kPixels, y.seconds * 1e9, rate / 1e9, distance);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
