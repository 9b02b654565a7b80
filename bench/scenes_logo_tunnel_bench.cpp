// One frame of the burning logo and of the tunnel, whole and kernel by kernel, each as a ratio to
// the memcpy yardstick ("x_memcpy"), and the tunnel's table set-up. Planes are placed as the
// program places them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/yardstick.h"
#include "platform/platform.h"
#include "scenes/burning_logo.h"
#include "scenes/tunnel.h"
#include "scenes/tunnel_tables.h"

namespace {

using platform::kPixels;
using platform::Plane;

// A burning logo frame without the retrace: oscillators, stamp, zoom, blur and the copy to screen.
void BM_BurningLogoFrame(benchmark::State& state) {
  const platform::PlaneArena planes(4, nullptr);
  Plane& logo = planes[0];
  Plane& frame = planes[1];
  Plane& zoomed = planes[2];
  Plane& screen = planes[3];
  for (int o = 0; o < kPixels; ++o) logo[o] = (o / 320 + o % 320) % 7 == 0 ? 254 : 0;
  scenes::PrepareLogo(logo);
  scenes::BurningLogo s;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::UpdateOscillators(s);
    scenes::StampLogo(logo, frame, s);
    scenes::ZoomFeedback(frame, zoomed);
    scenes::BlurAndDecay(zoomed, frame);
    std::memcpy(screen.data(), frame.data(), kPixels);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BurningLogoFrame);

void BM_StampLogo(benchmark::State& state) {
  const platform::PlaneArena planes(2, nullptr);
  scenes::BurningLogo s{0x1000, 0, 0x2000, 0};
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::StampLogo(planes[0], planes[1], s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StampLogo);

void BM_ZoomFeedback(benchmark::State& state) {
  const platform::PlaneArena planes(2, nullptr);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::ZoomFeedback(planes[0], planes[1]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ZoomFeedback);

void BM_BlurAndDecay(benchmark::State& state) {
  const platform::PlaneArena planes(2, nullptr);
  for (int o = 0; o < kPixels; ++o) planes[0][o] = static_cast<std::uint8_t>(o * 7 % 61);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::BlurAndDecay(planes[0], planes[1]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlurAndDecay);

struct TunnelBench {
  platform::PlaneArena<> planes{5, nullptr};
  Plane& texture = planes[0];
  Plane& polar = planes[1];
  Plane& frame = planes[2];
  Plane& previous = planes[3];
  Plane& screen = planes[4];
  scenes::Tunnel state;
  scenes::PolarSymmetry symmetry;

  TunnelBench() {
    scenes::BuildPolarTable(polar);
    symmetry = scenes::FindPolarSymmetry(polar);
    scenes::GenerateTexture(texture, state.random);
    scenes::BuildSineTable(state.SineTable);
  }
};

// A tunnel frame without the retrace: wobble table, render and blend.
void BM_TunnelFrame(benchmark::State& state) {
  TunnelBench t;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::BuildWobbleTable(t.state);
    scenes::RenderTunnel(t.state, t.polar, t.texture, t.frame, t.symmetry);
    scenes::BlendTunnel(t.frame, t.previous, t.screen);
    benchmark::DoNotOptimize(t.screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TunnelFrame);

// Argument 1: as the scene renders, the lower half from the upper; 0: every pixel pair read.
void BM_RenderTunnel(benchmark::State& state) {
  TunnelBench t;
  scenes::BuildWobbleTable(t.state);
  const auto symmetry = state.range(0) != 0 ? t.symmetry : scenes::PolarSymmetry::kNone;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::RenderTunnel(t.state, t.polar, t.texture, t.frame, symmetry);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderTunnel)->Arg(0)->Arg(1);

// What reading the pixel pairs' texels costs at least: the texel reads alone (addresses worked
// out before) and the writes, four pairs a store, with the texture larger than the first-level
// cache. The argument counts the pairs read: all of them, or the 16,160 of rows 0-100 that the
// scene's render reads (the bound of BM_RenderTunnel/1).
void BM_TunnelTexelReads(benchmark::State& state) {
  const auto pairs = static_cast<int>(state.range(0));
  TunnelBench t;
  scenes::BuildWobbleTable(t.state);
  const scenes::Wobbles& wobble = t.state.WobbleTable;
  std::vector<std::uint16_t> index(kPixels / 2);
  for (int e = 0; e < kPixels / 2; ++e) {
    const auto a = static_cast<std::uint8_t>(t.polar[2 * e + 1] + 4);
    const std::uint8_t w = wobble[a];
    const auto row = static_cast<std::uint8_t>(a + wobble[w]);
    const auto column = static_cast<std::uint8_t>(t.polar[2 * e] + wobble[(w - 1) & 255]);
    index[e] = static_cast<std::uint16_t>(row << 8 | column);
  }
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    for (int e = 0; e < pairs; e += 4) {
      std::uint64_t texels = 0;
      for (int k = 0; k < 4; ++k) texels |= std::uint64_t{t.texture[index[e + k]]} << (16 * k);
      texels *= 0x0101;
      std::memcpy(&t.frame[2 * e], &texels, 8);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TunnelTexelReads)->Arg(scenes::kPolarEntries)->Arg(16'160);

void BM_BlendTunnel(benchmark::State& state) {
  TunnelBench t;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::BlendTunnel(t.frame, t.previous, t.screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendTunnel);

// The whole set-up the tunnel scene does once: polar table, texture, sine table.
void BM_TunnelTables(benchmark::State& state) {
  const platform::PlaneArena planes(2, nullptr);
  scenes::Sines sine{};
  scenes::Random random;
  for (auto _ : state) {
    scenes::BuildPolarTable(planes[1]);
    scenes::GenerateTexture(planes[0], random);
    scenes::BuildSineTable(sine);
    benchmark::ClobberMemory();
  }
  state.SetLabel("goal: under 5 ms");
}
BENCHMARK(BM_TunnelTables)->Unit(benchmark::kMillisecond);

}  // namespace

VESNA_BENCH_MAIN()
