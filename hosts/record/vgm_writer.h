// Streams YM3812 register writes to a VGM 1.51 file as they come, with a GD3 tag at the end.
// The header's 32-bit fields bound a file: the limit is checked as each command is written, and
// a file whose writes failed (a full disk) is mended to end after its last whole command. A pipe
// is given the whole file at the end, once its header is complete.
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

// The most a VGM file holds: samples in its total field, bytes within reach of its offsets.
struct VgmLimits {
  std::uint64_t samples = 0xFFFFFFFFu;  // 27 hours
  std::uint64_t bytes = 0xFFFFFFFFu;
};

class VgmWriter {
 public:
  static constexpr std::uint32_t kSampleRate = 44'100;  // VGM's wait unit

  explicit VgmWriter(const VgmLimits& limits = {}) : limits_(limits) {}

  bool Open(const std::string& path, std::string& error, const Gd3Tags& tags = {});
  // `position` counts 44,100 Hz samples from the start and must not go back. On false,
  // error() says why: a failed write, or the limit reached (nothing after it is recorded).
  bool Write(std::uint64_t position, std::uint8_t reg, std::uint8_t value);
  // VGM players go on from `position` once they reach the end: the loop offset and the loop's
  // samples in the header. Called once, in position order with the writes.
  bool MarkLoop(std::uint64_t position);
  // Ends the stream at `end_position` (the limit, if reached first). False with the reason
  // when the limit stopped the recording (its line says where) or a write failed.
  bool Close(std::uint64_t end_position, std::string& error);
  const std::string& error() const { return full_.empty() ? file_.error() : full_; }
  bool is_open() const { return file_.is_open(); }

 private:
  bool WaitUntil(std::uint64_t position);
  bool Put(const std::uint8_t* bytes, std::size_t n);
  bool Full();
  bool PatchHeader(std::uint64_t gd3_at);
  bool MendAfterFailure();

  VgmLimits limits_;
  std::string full_;        // set when the limit has been reached
  std::uint64_t tail_ = 0;  // the end command and the GD3 tag, kept room for
  os::OutputFile file_;
  Gd3Tags tags_;
  std::uint64_t position_ = 0;
  std::uint64_t size_ = 0;         // bytes written so far
  std::uint64_t loop_offset_ = 0;  // 0: no loop
  std::uint64_t loop_position_ = 0;
};

}  // namespace pc
