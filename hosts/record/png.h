// Indexed-colour PNG files of the 320x200 frame, with the DAC's palette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pc {

// Makes PNG files of `pixels` (width x height colour indices) with the 6-bit `dac` palette
// scaled to 8 bits as v * 255 / 63, rounded; zlib level 6, which packs a frame in half the time
// of level 9 for half a percent more bytes. It keeps its compressor and buffers from one file
// to the next, so a thread that makes many allocates once.
class PngEncoder {
 public:
  PngEncoder();
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The file, valid until the next call; empty when zlib has no memory for it (or the build
  // writes no PNG files).
  std::span<const std::uint8_t> Encode(const std::uint8_t* pixels, int width, int height,
                                       const std::array<std::uint8_t, 768>& dac);

 private:
  void PutChunk(const char* type, std::span<const std::uint8_t> body);

  struct Compressor;  // zlib's, in the builds that have it
  std::unique_ptr<Compressor> compressor_;
  std::vector<std::uint8_t> raw_;
  std::vector<std::uint8_t> packed_;
  std::vector<std::uint8_t> file_;
};

// Writes a file the encoder made (false, with the reason, when it made none); a file of that
// name is replaced whole or not at all.
bool WriteEncodedPng(const std::string& path, std::span<const std::uint8_t> file,
                     std::string& error);

// Encodes and writes the file. Returns false and sets `error` when it cannot be written.
bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const std::array<std::uint8_t, 768>& dac, std::string& error);

}  // namespace pc
