// A file written front to back through its own buffer, every system call checked; the first
// failure is kept as a message naming the file and the system's reason. The bytes that reached
// the file are counted exactly, so a writer whose file has failed (a full disk) can still mend
// its header to describe what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // A file that cannot seek (a pipe) takes the bytes as they come, and Patch fails there; with
  // `hold_unseekable` it is given them all at Close instead, so that its header can still be
  // patched first.
  bool Open(const std::string& path, bool hold_unseekable = false);
  // Whether Patch, ReadBack and Cut can reach bytes already written.
  bool seekable() const { return seekable_; }
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes already written at `offset`; writing goes on at the end.
  bool Patch(std::uint64_t offset, const void* data, std::size_t size);
  bool Close();

  // After a failure: the bytes that reached the file, read back, cut to `size`, or overwritten
  // in place (a header), without touching the failure kept. Each false when it cannot be done.
  std::uint64_t on_disk() const { return on_disk_; }
  bool ReadBack(std::uint64_t offset, void* data, std::size_t size) const;
  bool Cut(std::uint64_t size);
  bool Mend(std::uint64_t offset, const void* data, std::size_t size);

  bool is_open() const { return fd_ >= 0; }
  // Records a failure of the caller's own in the same form.
  bool Fail(const std::string& why);
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  bool Flush();
  bool FailErrno(const char* action);

  int fd_ = -1;
  std::string path_;
  std::string error_;
  std::vector<std::uint8_t> buffer_;  // held whole while `holding_`
  bool seekable_ = false;
  bool holding_ = false;
  std::uint64_t on_disk_ = 0;
};

inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace os
