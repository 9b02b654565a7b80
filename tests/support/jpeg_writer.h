// JPEG files written in memory with libjpeg, for the tests and the benchmarks: the encoder's
// set-up and its buffer in one place, what differs from file to file passed in.
#pragma once

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace test_support {

struct JpegSettings {
  int width = 0, height = 0, components = 3;
  J_COLOR_SPACE in = JCS_RGB;
  int quality = 75;  // libjpeg's own default
  // What else differs from libjpeg's defaults (colour space, sampling), set before the start.
  std::function<void(jpeg_compress_struct&)> configure = nullptr;
  // Markers, written once started, before the first row.
  std::function<void(jpeg_compress_struct&)> markers = nullptr;
};

// The file of `settings` whose rows, top first, are row(0), row(1) ..., each called once and in
// turn, holding width x components samples.
inline std::vector<std::uint8_t> WriteJpeg(const JpegSettings& settings,
                                           const std::function<const std::uint8_t*(int)>& row) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(settings.width);
  c.image_height = static_cast<JDIMENSION>(settings.height);
  c.input_components = settings.components;
  c.in_color_space = settings.in;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, settings.quality, TRUE);
  if (settings.configure) settings.configure(c);
  jpeg_start_compress(&c, TRUE);
  if (settings.markers) settings.markers(c);
  while (c.next_scanline < c.image_height) {
    // libjpeg only reads the row, through a pointer it declares writable.
    auto* p = const_cast<JSAMPROW>(row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<std::uint8_t> file(out, out + size);
  std::free(out);
  return file;
}

}  // namespace test_support
