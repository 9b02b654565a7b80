// One frame of the hearts scene and one step of the scroller, whole and kernel by kernel, each
// as a ratio to the memcpy yardstick ("x_memcpy"). Planes are placed as the program places them.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/yardstick.h"
#include "data/builtin.h"
#include "scenes/hearts.h"
#include "scenes/scroller.h"
#include "scenes/smear.h"

namespace {

using platform::kPixels;
using platform::Plane;

// A smeared image as the scene keeps it: values 0-62, rows 0 and 199 black.
void FillHeartsImage(Plane& image) {
  for (int o = 320; o < 199 * 320; ++o) image[o] = static_cast<std::uint8_t>(12 + o % 38);
}

void DrawHearts(Plane& image, scenes::Hearts& hearts) {
  for (int h = 0; scenes::HeartList[h].phase != scenes::kEndOfList; ++h) {
    scenes::TransformHeart(hearts, scenes::HeartList[h]);
    scenes::DrawOutline(image, hearts);
  }
}

// The nine hearts drawn, the smear, and the copy to the screen at the retrace.
void BM_HeartsFrame(benchmark::State& state) {
  const platform::PlaneArena planes(2, nullptr);
  Plane& image = planes[0];
  Plane& screen = planes[1];
  scenes::Hearts hearts;
  FillHeartsImage(image);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    DrawHearts(image, hearts);
    scenes::SmearHearts(image);
    std::memcpy(screen.data(), image.data(), kPixels);
    hearts.PulsePhase = static_cast<std::uint8_t>(hearts.PulsePhase + 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HeartsFrame);

void BM_DrawHearts(benchmark::State& state) {
  const platform::PlaneArena planes(1, nullptr);
  scenes::Hearts hearts;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    DrawHearts(planes[0], hearts);
    hearts.PulsePhase = static_cast<std::uint8_t>(hearts.PulsePhase + 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawHearts);

void BM_SmearHearts(benchmark::State& state) {
  const platform::PlaneArena planes(1, nullptr);
  FillHeartsImage(planes[0]);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::SmearHearts(planes[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SmearHearts);

// The same smear with each unit (SmearHearts takes the widest this processor has): 0 pixel by
// pixel, 1 16-byte vectors (an x86-64 processor without AVX2, and the browser), 2 32-byte ones.
void BM_SmearHeartsWith(benchmark::State& state) {
  const auto width = static_cast<scenes::SmearWidth>(state.range(0));
  if (!scenes::SmearWidthAvailable(width)) return state.SkipWithError("not on this processor");
  const platform::PlaneArena planes(1, nullptr);
  FillHeartsImage(planes[0]);
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::SmearInPlaceWith(width, planes[0].data(), platform::kWidth, 199 * platform::kWidth,
                             {.decay = 1, .byte_sum = true});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SmearHeartsWith)->ArgName("width")->Arg(0)->Arg(1)->Arg(2);

struct ScrollerBench {
  platform::PlaneArena<> planes{3, nullptr};
  Plane& layer = planes[0];
  Plane& picture = planes[1];
  Plane& screen = planes[2];
  scenes::Scroller scroller;

  ScrollerBench() {
    for (int o = 0; o < kPixels; ++o) picture[o] = static_cast<std::uint8_t>(o);
  }
};

void BM_ScrollerStep(benchmark::State& state) {
  ScrollerBench s;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::ScrollTextRow(s.layer, s.scroller, data::Greeting(), data::Font());
    scenes::CompositeText(s.screen, s.layer, s.picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScrollerStep);

void BM_ScrollTextRow(benchmark::State& state) {
  ScrollerBench s;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::ScrollTextRow(s.layer, s.scroller, data::Greeting(), data::Font());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScrollTextRow);

void BM_CompositeText(benchmark::State& state) {
  ScrollerBench s;
  for (int i = 0; i < 200; ++i)
    scenes::ScrollTextRow(s.layer, s.scroller, data::Greeting(), data::Font());
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) {
    scenes::CompositeText(s.screen, s.layer, s.picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CompositeText);

}  // namespace

VESNA_BENCH_MAIN()
