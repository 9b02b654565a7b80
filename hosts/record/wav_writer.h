// Streams 16-bit mono PCM to a WAV file as it comes; the sizes are filled in at Close, and
// mended to what reached the file when a write has failed on the way. A pipe gets the header
// of a stream, whose sizes are the largest there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/output_file.h"
#include "pc/clock.h"

namespace pc {

class WavWriter {
 public:
  // 3,579,545 / 72 = 49,715.9 Hz, as near as the header's integer field gets.
  static constexpr std::uint32_t kSampleRate = kOplSampleRate;
  // The RIFF size field holds the sample bytes plus the 36 header bytes after it; whole
  // samples only: just under 4 GiB, 12 hours.
  static constexpr std::uint64_t kMaxDataBytes = (0xFFFFFFFFu - 36) & ~1u;

  explicit WavWriter(std::uint64_t max_data_bytes = kMaxDataBytes)
      : max_data_bytes_(max_data_bytes & ~std::uint64_t{1}) {}

  // `rate`: samples a second, as the header gives it.
  bool Open(const std::string& path, std::string& error, std::uint32_t rate = kSampleRate);
  // Takes the samples that fit under the limit. False once the limit is reached or a write
  // has failed, with error() saying which.
  bool Write(const std::int16_t* samples, std::size_t count);
  // Completes the header. False with the reason when the limit stopped the recording (its
  // line says where) or a write failed (the header then describes the samples that reached
  // the file, where it can).
  bool Close(std::string& error);
  const std::string& error() const { return full_.empty() ? file_.error() : full_; }
  bool is_open() const { return file_.is_open(); }

 private:
  bool PatchSizes(std::uint64_t data_bytes, bool mend);

  os::OutputFile file_;
  std::uint64_t max_data_bytes_;
  std::uint64_t data_bytes_ = 0;
  std::uint32_t rate_ = kSampleRate;
  std::string full_;  // set when the limit has been reached
};

}  // namespace pc
