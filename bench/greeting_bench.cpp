// A 12-megapixel JPEG (4000x3000, a photograph's gradients and grain, quality 90) made into
// the intro's picture, against libjpeg decoding it alone at full size. Run by hand; report
// the conversion as a multiple of the decode.
#include <benchmark/benchmark.h>

#include "bench/yardstick.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "greeting/native/image_file.h"
#include "tests/support/jpeg_writer.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::vector<std::uint8_t> MakeJpeg() {
  std::vector<std::uint8_t> row(kWidth * 3);
  std::uint32_t seed = 1;
  const auto grainy_row = [&](int y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525 + 1013904223;
      const int grain = static_cast<int>(seed >> 28) - 8;
      row[x * 3] = static_cast<std::uint8_t>(std::clamp(x * 255 / kWidth + grain, 0, 255));
      row[x * 3 + 1] = static_cast<std::uint8_t>(std::clamp(y * 255 / kHeight + grain, 0, 255));
      row[x * 3 + 2] = static_cast<std::uint8_t>(
          std::clamp(((x / 200 + y / 150) % 2) * 120 + 60 + grain, 0, 255));
    }
    return row.data();
  };
  return test_support::WriteJpeg({.width = kWidth, .height = kHeight, .quality = 90}, grainy_row);
}

const std::vector<std::uint8_t>& Jpeg() {
  static const std::vector<std::uint8_t> jpeg = MakeJpeg();
  return jpeg;
}

void BM_DecodeJpegAlone(benchmark::State& state) {
  const auto& jpeg = Jpeg();
  std::vector<std::uint8_t> row(kWidth * 3);
  for (auto _ : state) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), jpeg.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_RGB;
    d.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
      JSAMPROW p = row.data();
      jpeg_read_scanlines(&d, &p, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    benchmark::DoNotOptimize(row.data());
  }
}
BENCHMARK(BM_DecodeJpegAlone)->Unit(benchmark::kMillisecond);

void BM_PictureFromJpeg(benchmark::State& state) {
  const auto& jpeg = Jpeg();
  std::vector<std::uint8_t> bmp;
  std::string problem;
  for (auto _ : state) {
    if (!greeting::PictureFromImageFile(jpeg, {}, bmp, problem))
      state.SkipWithError(problem.c_str());
    benchmark::DoNotOptimize(bmp.data());
  }
}
BENCHMARK(BM_PictureFromJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

VESNA_BENCH_MAIN()
