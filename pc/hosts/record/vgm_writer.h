// Streams YM3812 register writes to a VGM 1.51 file as they come, with a GD3 tag at the end.
#pragma once

#include <cstdint>
#include <string>

#include "os/output_file.h"

namespace pc {

struct Gd3Tags {
  std::string track{};
  std::string game{};
  std::string system = "IBM PC with AdLib";
  std::string author{};
  std::string date{};
  std::string converter{};
  std::string notes{};
};

class VgmWriter {
 public:
  static constexpr std::uint32_t kSampleRate = 44'100;  // VGM's wait unit

  bool Open(const std::string& path, std::string& error, const Gd3Tags& tags = {});
  // `position` counts 44,100 Hz samples from the start and must not go back. On false,
  // error() says why.
  bool Write(std::uint64_t position, std::uint8_t reg, std::uint8_t value);
  // VGM players go on from `position` once they reach the end: the loop offset and the loop's
  // samples in the header. Called once, in position order with the writes.
  bool MarkLoop(std::uint64_t position);
  bool Close(std::uint64_t end_position, std::string& error);
  const std::string& error() const { return file_.error(); }
  bool is_open() const { return file_.is_open(); }

 private:
  bool WaitUntil(std::uint64_t position);
  bool Put(const std::uint8_t* bytes, std::size_t n);

  OutputFile file_;
  Gd3Tags tags_;
  std::uint64_t position_ = 0;
  std::uint64_t size_ = 0;         // bytes written so far
  std::uint64_t loop_offset_ = 0;  // 0: no loop
  std::uint64_t loop_position_ = 0;
};

}  // namespace pc
