// Test helpers: pick little-endian fields out of a file read back, and a disk that fills.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "tests/support/files.h"

namespace recording_test {

using test_support::ReadBytes;

inline std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}

inline std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4)};
}

// A fresh path in the test's temporary folder.
inline std::string TempPath(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + info->test_suite_name() + "_" + info->name() + "_" + name;
}

// A disk that fills: while it lives, no file of this process grows past `bytes` (a write past
// it fails with EFBIG instead of raising SIGXFSZ).
class FullDiskAt {
 public:
  explicit FullDiskAt(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDiskAt() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  FullDiskAt(const FullDiskAt&) = delete;
  FullDiskAt& operator=(const FullDiskAt&) = delete;

 private:
  rlimit saved_{};
  void (*signal_)(int) = nullptr;
};

}  // namespace recording_test
