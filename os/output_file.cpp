#include "os/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace os {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Writes all of `size` bytes at `offset` (or at the file's position when `offset` is -1),
// through short writes and interruptions; the bytes that made it are added to `done`.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset,
              std::uint64_t* done) {
  while (size > 0) {
    const ssize_t n = offset < 0 ? write(fd, data, size) : pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    const auto wrote = static_cast<std::size_t>(n);
    data += wrote;
    size -= wrote;
    if (offset >= 0) offset += n;
    if (done != nullptr) *done += wrote;
  }
  return true;
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

bool OutputFile::Open(const std::string& path, bool hold_unseekable) {
  if (fd_ >= 0) close(fd_);
  path_ = path;
  error_.clear();
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  on_disk_ = 0;
  // A file is opened for reading too, so that what reached it can be read back after a
  // failure; a device or a pipe only for writing (a pipe read here would not see its reader
  // go). Not inherited by ffmpeg.
  constexpr int kFlags = O_CREAT | O_TRUNC | O_CLOEXEC;
  struct stat st {};
  const bool file = stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
  fd_ = file ? open(path.c_str(), O_RDWR | kFlags, 0666) : -1;
  if (fd_ < 0) fd_ = open(path.c_str(), O_WRONLY | kFlags, 0666);
  if (fd_ < 0) return FailErrno("cannot open");
  seekable_ = lseek(fd_, 0, SEEK_CUR) >= 0;
  holding_ = hold_unseekable && !seekable_;
  return true;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  if (fd_ < 0) return Fail("not open");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (holding_) {
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
  }
  while (size > 0) {
    const std::size_t n = std::min(size, kBufferSize - buffer_.size());
    buffer_.insert(buffer_.end(), bytes, bytes + n);
    bytes += n;
    size -= n;
    if (buffer_.size() == kBufferSize && !holding_ && !Flush()) return false;
  }
  return true;
}

bool OutputFile::Flush() {
  const bool written = WriteAll(fd_, buffer_.data(), buffer_.size(), -1, &on_disk_);
  buffer_.clear();
  return written || FailErrno("cannot write");
}

bool OutputFile::Patch(std::uint64_t offset, const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  if (fd_ < 0) return Fail("not open");
  if (holding_) {
    if (offset > buffer_.size() || size > buffer_.size() - offset)
      return Fail("patch past the end");
    std::memcpy(buffer_.data() + offset, data, size);
    return true;
  }
  if (!Flush()) return false;
  return Mend(offset, data, size) || FailErrno("cannot write");
}

bool OutputFile::Close() {
  if (fd_ < 0) return error_.empty();
  holding_ = false;
  if (error_.empty()) Flush();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) FailErrno("cannot close");
  return error_.empty();
}

bool OutputFile::ReadBack(std::uint64_t offset, void* data, std::size_t size) const {
  auto* bytes = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = pread(fd_, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool OutputFile::Cut(std::uint64_t size) {
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
  on_disk_ = std::min(on_disk_, size);
  return true;
}

bool OutputFile::Mend(std::uint64_t offset, const void* data, std::size_t size) {
  return fd_ >= 0 && WriteAll(fd_, static_cast<const std::uint8_t*>(data), size,
                              static_cast<off_t>(offset), nullptr);
}

bool OutputFile::Fail(const std::string& why) {
  if (error_.empty()) error_ = path_ + ": " + why;
  return false;
}

bool OutputFile::FailErrno(const char* action) {
  const int saved = errno;
  if (error_.empty()) error_ = std::string(action) + " " + path_ + ": " + std::strerror(saved);
  return false;
}

}  // namespace os
