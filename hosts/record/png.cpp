#include "hosts/record/png.h"

#include <zlib.h>

#include <vector>

#include "base/crc32.h"
#include "os/files.h"
#include "pc/vga.h"

namespace pc {
namespace {

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& body) {
  PutBigEndian32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian32(out, base::Crc32(std::span(out).subspan(type_at)));
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::array<std::uint8_t, 768>& dac, std::string& error) {
  std::vector<std::uint8_t> header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette colour, no interlace

  std::vector<std::uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = Scale6To8(dac[i]);

  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no row filter
    raw.insert(raw.end(), pixels + y * width, pixels + (y + 1) * width);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "PLTE", palette);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  return os::WriteOutputFile(path, file, error);
}

}  // namespace pc
