// A file written front to back with every stdio call checked; the first failure is kept as a
// message naming the file and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool Open(const std::string& path);
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes already written at `offset`, then returns to the end.
  bool Patch(long offset, const void* data, std::size_t size);
  bool Close();

  bool is_open() const { return file_ != nullptr; }
  // Records a failure of the caller's own (e.g. a size limit) in the same form.
  bool Fail(const std::string& why);
  const std::string& error() const { return error_; }

 private:
  bool FailErrno(const char* action);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
};

inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace pc
