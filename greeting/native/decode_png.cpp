// PNG through libpng, one row at a time. libpng reports errors by longjmp, so the functions
// that call into it hold only plain data; everything with a destructor lives in the caller.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "greeting/native/decoders.h"

namespace greeting {
namespace {

// Interlaced rows come in seven passes, so such a picture is decoded whole; this bounds that.
constexpr std::size_t kMaxInterlacedBytes = 64u << 20;

struct Reader {
  std::span<const std::uint8_t> file;
  std::size_t at = 0;
  bool cut_short = false;
  char message[256] = "";
  std::jmp_buf jump;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (r->file.size() - r->at < count) {
    r->cut_short = true;
    png_error(png, "the file ends early");
  }
  std::memcpy(out, r->file.data() + r->at, count);
  r->at += count;
}

void OnError(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", message);
  std::longjmp(r->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0, height = 0;
  int channels = 0;
  int passes = 0;
};

// Reads up to the pixels and sets the transforms that give 8-bit RGB or RGBA.
bool ReadHeader(png_structp png, png_infop info, Reader& r, Header& h) {
  if (setjmp(r.jump)) return false;
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  h.passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  h.width = png_get_image_width(png, info);
  h.height = png_get_image_height(png, info);
  h.channels = png_get_channels(png, info);
  return true;
}

// Row by row into the maker, or, interlaced, into `whole` first.
bool ReadRows(png_structp png, png_infop info, Reader& r, const Header& h, PictureMaker& maker,
              std::uint8_t* row, std::uint8_t* whole) {
  if (setjmp(r.jump)) return false;
  const std::size_t stride = std::size_t{h.width} * h.channels;
  for (int pass = 0; pass < h.passes; ++pass) {
    for (png_uint_32 y = 0; y < h.height; ++y) {
      std::uint8_t* into = whole != nullptr ? whole + y * stride : row;
      png_read_row(png, into, nullptr);
      if (whole == nullptr) maker.AddRow(static_cast<int>(y), {into, stride}, h.channels);
    }
  }
  if (whole != nullptr) {
    for (png_uint_32 y = 0; y < h.height; ++y)
      maker.AddRow(static_cast<int>(y), {whole + y * stride, stride}, h.channels);
  }
  png_read_end(png, info);
  return true;
}

struct Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Png() = default;
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  ~Png() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng sets aside as much as a chunk's length claims before it reads the chunk, so a few
// bytes claiming a text of gigabytes would take that much memory: every chunk up to the end
// must lie within the file first.
bool ChunksFit(std::span<const std::uint8_t> file) {
  constexpr std::size_t kSignature = 8, kFraming = 12;  // length, type and CRC around the data
  for (std::size_t at = kSignature; at < file.size();) {
    if (file.size() - at < kFraming) return false;
    const std::uint64_t length =
        std::uint64_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    if (length > file.size() - at - kFraming) return false;
    if (std::memcmp(&file[at + 4], "IEND", 4) == 0) break;
    at += kFraming + static_cast<std::size_t>(length);
  }
  return true;
}

std::string Failure(const Reader& r) {
  if (r.cut_short) return "the PNG is cut short";
  return std::string("the PNG is damaged (") + r.message + ")";
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> file, const PictureOptions& options,
               std::vector<std::uint8_t>& bmp, std::string& problem, bool make) {
  // The size first, so that a picture too large gets that answer rather than libpng's.
  if (file.size() >= 24 && std::memcmp(&file[12], "IHDR", 4) == 0) {
    auto be32 = [&](std::size_t at) {
      return std::uint32_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    };
    problem = CheckPictureSize(be32(16), be32(20));
    if (!problem.empty()) return false;
  }
  if (!ChunksFit(file)) {
    problem = "the PNG is cut short";
    return false;
  }
  Reader reader;
  reader.file = file;
  Png p;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  if (p.png != nullptr) p.info = png_create_info_struct(p.png);
  if (p.info == nullptr) {
    problem = "out of memory reading the PNG";
    return false;
  }
  png_set_read_fn(p.png, &reader, ReadBytes);
  png_set_user_limits(p.png, kMaxSide, kMaxSide);
  Header h;
  if (!ReadHeader(p.png, p.info, reader, h)) {
    problem = Failure(reader);
    return false;
  }
  problem = CheckPictureSize(h.width, h.height);
  if (problem.empty() && h.passes > 1 &&
      std::uint64_t{h.width} * h.height * h.channels > kMaxInterlacedBytes)
    problem = "an interlaced PNG this large is not supported (save it without interlacing)";
  if (!problem.empty()) return false;
  PictureMaker maker(static_cast<int>(h.width), static_cast<int>(h.height), options, make);
  std::vector<std::uint8_t> row(std::size_t{h.width} * h.channels);
  std::vector<std::uint8_t> whole(h.passes > 1 ? row.size() * h.height : 0);
  if (!ReadRows(p.png, p.info, reader, h, maker, row.data(),
                whole.empty() ? nullptr : whole.data())) {
    problem = Failure(reader);
    return false;
  }
  if (make) bmp = maker.Finish();
  return true;
}

}  // namespace greeting
