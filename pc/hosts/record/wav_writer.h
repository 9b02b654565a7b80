// Streams 16-bit mono PCM to a WAV file as it comes; the sizes are filled in at Close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/output_file.h"

namespace pc {

class WavWriter {
 public:
  // 3,579,545 / 72 = 49,715.9 Hz, as near as the header's integer field gets.
  static constexpr std::uint32_t kSampleRate = 49'716;

  bool Open(const std::string& path, std::string& error);
  // On false, error() says why.
  bool Write(const std::int16_t* samples, std::size_t count);
  bool Close(std::string& error);
  const std::string& error() const { return file_.error(); }
  bool is_open() const { return file_.is_open(); }

 private:
  OutputFile file_;
  std::uint64_t data_bytes_ = 0;
};

}  // namespace pc
