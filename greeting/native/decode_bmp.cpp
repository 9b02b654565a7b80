// Windows BMP, the forms picture programs write: 1, 4 and 8 bits with a palette, 16, 24 and
// 32 bits direct (bit fields included), rows bottom-up or top-down. Run-length compressed
// files are refused.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "greeting/native/decoders.h"

namespace greeting {
namespace {

constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

struct Bmp {
  std::span<const std::uint8_t> file;
  std::int64_t width = 0, height = 0;
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::array<std::uint32_t, 3> masks{};
  std::vector<std::array<std::uint8_t, 3>> palette;
  std::size_t pixels_at = 0;
  std::size_t stride = 0;

  std::uint32_t Get16(std::size_t at) const { return file[at] | file[at + 1] << 8; }
  std::uint32_t Get32(std::size_t at) const { return Get16(at) | Get16(at + 2) << 16; }
};

// A direct-colour component under its mask, scaled to 0-255.
std::uint8_t Component(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = mask >> shift;
  return static_cast<std::uint8_t>(((value & mask) >> shift) * 255 / top);
}

std::string ReadHeader(Bmp& b) {
  const auto& f = b.file;
  if (f.size() < 26) return "the BMP is cut short";
  b.pixels_at = b.Get32(10);
  const std::size_t header = b.Get32(14);
  std::size_t palette_at = 14 + header;
  int entry = 4;
  if (header == 12) {
    b.width = b.Get16(18);
    b.height = b.Get16(20);
    b.bits = static_cast<int>(b.Get16(24));
    entry = 3;
  } else if (header >= 40 && header <= 124 && f.size() >= 54) {
    b.width = static_cast<std::int32_t>(b.Get32(18));
    b.height = static_cast<std::int32_t>(b.Get32(22));
    b.bits = static_cast<int>(b.Get16(28));
    b.compression = b.Get32(30);
    if (b.compression == kBitFields || b.compression == kAlphaBitFields) {
      const std::size_t masks_at = header >= 52 ? 54 : 14 + header;
      if (f.size() < masks_at + 12) return "the BMP is cut short";
      for (int c = 0; c < 3; ++c) b.masks[c] = b.Get32(masks_at + 4 * c);
      if (header < 52) palette_at += b.compression == kAlphaBitFields ? 16 : 12;
    }
  } else {
    return "a BMP with a header of a kind this does not read";
  }
  if (b.height < 0) {
    b.top_down = true;
    b.height = -b.height;
  }
  if (b.compression != kRgb && b.compression != kBitFields && b.compression != kAlphaBitFields)
    return "a compressed BMP (save it uncompressed)";
  const int bits[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(bits), std::end(bits), b.bits) == std::end(bits))
    return "a BMP with " + std::to_string(b.bits) + " bits per pixel";
  if (b.compression == kRgb && b.bits == 16) b.masks = {0x7C00, 0x03E0, 0x001F};
  if (b.compression == kRgb && b.bits == 32) b.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  std::string size =
      CheckPictureSize(static_cast<std::uint64_t>(std::max<std::int64_t>(b.width, 0)),
                       static_cast<std::uint64_t>(b.height));
  if (!size.empty()) return size;
  if (b.bits <= 8) {
    const std::uint32_t used = header >= 40 ? b.Get32(46) : 0;
    const std::size_t count = used != 0 && used < (1u << b.bits) ? used : 1u << b.bits;
    if (palette_at + count * entry > f.size()) return "the BMP is cut short";
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* e = &f[palette_at + i * entry];
      b.palette.push_back({e[2], e[1], e[0]});
    }
  }
  b.stride = (static_cast<std::size_t>(b.width) * b.bits + 31) / 32 * 4;
  if (b.pixels_at > f.size() ||
      (f.size() - b.pixels_at) / b.stride < static_cast<std::size_t>(b.height))
    return "the BMP is cut short";
  return {};
}

void DecodeRow(const Bmp& b, const std::uint8_t* in, std::uint8_t* out) {
  for (std::int64_t x = 0; x < b.width; ++x, out += 3) {
    if (b.bits <= 8) {
      const std::size_t bit = static_cast<std::size_t>(x) * b.bits;
      const unsigned index = (in[bit / 8] >> (8 - b.bits - bit % 8)) & ((1u << b.bits) - 1);
      const std::array<std::uint8_t, 3> c =
          index < b.palette.size() ? b.palette[index] : std::array<std::uint8_t, 3>{};
      std::copy(c.begin(), c.end(), out);
    } else if (b.bits == 24) {
      const std::uint8_t* p = in + x * 3;
      out[0] = p[2];
      out[1] = p[1];
      out[2] = p[0];
    } else {
      const std::uint8_t* p = in + x * (b.bits / 8);
      std::uint32_t v = p[0] | p[1] << 8;
      if (b.bits == 32)
        v |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      for (int c = 0; c < 3; ++c) out[c] = Component(v, b.masks[c]);
    }
  }
}

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> file, const PictureOptions& options,
               std::vector<std::uint8_t>& bmp, std::string& problem, bool make) {
  Bmp b;
  b.file = file;
  problem = ReadHeader(b);
  if (!problem.empty()) return false;
  const int w = static_cast<int>(b.width), h = static_cast<int>(b.height);
  PictureMaker maker(w, h, options, make);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  for (int stored = 0; stored < h; ++stored) {
    const int y = b.top_down ? stored : h - 1 - stored;
    if (!maker.Wants(y)) continue;
    DecodeRow(b, &file[b.pixels_at + static_cast<std::size_t>(stored) * b.stride], row.data());
    maker.AddRow(y, row, 3);
  }
  if (make) bmp = maker.Finish();
  return true;
}

}  // namespace greeting
