// The browser build has no zlib and no files to keep frames in: it writes no PNG files.
#include "hosts/record/png.h"
#include "hosts/record/png_frames.h"

namespace pc {

struct PngEncoder::Compressor {};

PngEncoder::PngEncoder() = default;
PngEncoder::~PngEncoder() = default;

std::span<const std::uint8_t> PngEncoder::Encode(const std::uint8_t*, int, int,
                                                 const std::array<std::uint8_t, 768>&) {
  return {};
}

bool WriteEncodedPng(const std::string& path, std::span<const std::uint8_t>, std::string& error) {
  error = path + ": this build writes no PNG files";
  return false;
}

bool WriteIndexedPng(const std::string& path, const std::uint8_t*, int, int,
                     const std::array<std::uint8_t, 768>&, std::string& error) {
  return WriteEncodedPng(path, {}, error);
}

// No worker threads either: every frame is refused at once.
PngFrames::PngFrames() = default;
PngFrames::~PngFrames() = default;

bool PngFrames::Add(const std::string& path, const FrameBuffer&,
                    const std::array<std::uint8_t, 768>&, std::string& error) {
  return WriteEncodedPng(path, {}, error);
}

bool PngFrames::Finish(std::string&) {
  return true;
}

}  // namespace pc
