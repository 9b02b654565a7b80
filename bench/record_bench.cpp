// What recording runs spend their time on, each against the memcpy yardstick in CPU time
// ("x_memcpy"): the video's frame maker at each preset's size, the trace's CRC-32 of a frame,
// and a --png-dir frame's PNG file.
#include <benchmark/benchmark.h>

#include "bench/yardstick.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "base/crc32.h"
#include "base/pc_ports.h"
#include "hosts/record/png.h"
#include "hosts/record/video_frame.h"

namespace {

// A frame with the texture of the intro's: smooth rings of colour with a little grain, which
// compresses about as the scenes' frames do.
struct Frame {
  std::unique_ptr<pc::FrameBuffer> pixels = std::make_unique<pc::FrameBuffer>();
  std::array<std::uint8_t, 768> dac{};
  Frame() {
    std::uint32_t grain = 1;
    for (int y = 0; y < pc::kScreenHeight; ++y) {
      for (int x = 0; x < pc::kScreenWidth; ++x) {
        grain = grain * 1'103'515'245u + 12'345u;
        const int dx = x - 160;
        const int dy = y - 100;
        (*pixels)[y * pc::kScreenWidth + x] =
            static_cast<std::uint8_t>((dx * dx + dy * dy) / 40 + (grain >> 30));
      }
    }
    for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<std::uint8_t>(i * 7 % 64);
  }
  std::span<const std::uint8_t, pc::kScreenBytes> screen() const {
    return std::span(*pixels).first<pc::kScreenBytes>();
  }
};

void BM_VideoFrame(benchmark::State& state) {
  const Frame frame;
  pc::VideoFrameMaker maker(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) benchmark::DoNotOptimize(maker.Make(frame.screen(), frame.dac).data());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * maker.bytes()));
}
// The presets: message, hd, exact.
BENCHMARK(BM_VideoFrame)->Args({800, 600})->Args({1440, 1080})->Args({1600, 1200});

void BM_TraceCrc(benchmark::State& state) {
  const Frame frame;
  const bench::RatioToMemcpy ratio(state);
  for (auto _ : state) benchmark::DoNotOptimize(base::Crc32(frame.screen()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pc::kScreenBytes);
}
BENCHMARK(BM_TraceCrc);

void BM_PngFrame(benchmark::State& state) {
  const Frame frame;
  pc::PngEncoder encoder;
  std::size_t bytes = 0;
  {
    const bench::RatioToMemcpy ratio(state);
    for (auto _ : state) {
      const auto file =
          encoder.Encode(frame.pixels->data(), pc::kScreenWidth, pc::kScreenHeight, frame.dac);
      bytes = file.size();
      benchmark::DoNotOptimize(file.data());
    }
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngFrame)->Unit(benchmark::kMillisecond);

}  // namespace

VESNA_BENCH_MAIN()
