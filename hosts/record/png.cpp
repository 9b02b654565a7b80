/*
 * Builds a palette PNG in memory with zlib and passes the finished bytes to the file writer.
 * Encode lays the rows out in raw_, deflates them into packed_ and has PutChunk assemble file_;
 * each stage needs the one before it complete. Any zlib failure comes back as an empty span, which
 * WriteEncodedPng turns into the error message.
 */
#include "hosts/record/png.h"

#include <zlib.h>

#include "base/crc32.h"
#include "os/files.h"
#include "pc/vga.h"

namespace pc {
namespace {

constexpr int kLevel = 6;

// Most significant byte first, as PNG stores its numbers: 320 becomes 00 00 01 40.
void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

struct PngEncoder::Compressor {
  // Declared before `ready`, whose initializer hands it to deflateInit: the zeroed allocator
  // fields make zlib use its own.
  z_stream z{};
  bool ready = deflateInit(&z, kLevel) == Z_OK;
  ~Compressor() {
    if (ready) deflateEnd(&z);
  }
};

PngEncoder::PngEncoder() : compressor_(std::make_unique<Compressor>()) {}

PngEncoder::~PngEncoder() = default;

// The length counts `body` alone, but the CRC also covers the type, so it starts at type_at, just
// past the length.
void PngEncoder::PutChunk(const char* type, std::span<const std::uint8_t> body) {
  PutBigEndian32(file_, static_cast<std::uint32_t>(body.size()));
  const std::size_t type_at = file_.size();
  file_.insert(file_.end(), type, type + 4);
  file_.insert(file_.end(), body.begin(), body.end());
  PutBigEndian32(file_, base::Crc32(std::span(file_).subspan(type_at)));
}

std::span<const std::uint8_t> PngEncoder::Encode(const std::uint8_t* pixels, int width, int height,
                                                 const std::array<std::uint8_t, 768>& dac) {
  z_stream& z = compressor_->z;
  // Resetting keeps zlib's memory and zeroes total_out, which below must count this image only.
  if (!compressor_->ready || deflateReset(&z) != Z_OK) return {};
  std::vector<std::uint8_t> header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette colour, no interlace

  std::array<std::uint8_t, 768> palette;
  for (int i = 0; i < 768; ++i) palette[i] = Scale6To8(dac[i]);

  raw_.clear();
  for (int y = 0; y < height; ++y) {
    raw_.push_back(0);  // no row filter
    raw_.insert(raw_.end(), pixels + y * width, pixels + (y + 1) * width);
  }
  // Room for the worst case, so a single deflate call can finish the stream; a 320x200 frame has
  // 200 * 321 = 64,200 raw bytes.
  packed_.resize(deflateBound(&z, static_cast<uLong>(raw_.size())));
  z.next_in = raw_.data();
  z.avail_in = static_cast<uInt>(raw_.size());
  z.next_out = packed_.data();
  z.avail_out = static_cast<uInt>(packed_.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) return {};
  const auto packed = std::span(packed_).first(z.total_out);

  file_.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  PutChunk("IHDR", header);
  PutChunk("PLTE", palette);
  PutChunk("IDAT", packed);
  PutChunk("IEND", {});
  return file_;
}

bool WriteEncodedPng(const std::string& path, std::span<const std::uint8_t> file,
                     std::string& error) {
  if (file.empty()) {
    error = path + ": out of memory compressing the frame";
    return false;
  }
  return os::WriteOutputFile(path, file, error);
}

bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::array<std::uint8_t, 768>& dac, std::string& error) {
  PngEncoder encoder;
  return WriteEncodedPng(path, encoder.Encode(pixels, width, height, dac), error);
}

}  // namespace pc
