#include "os/output_file.h"

#include <cerrno>
#include <cstring>

namespace pc {

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool OutputFile::Open(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  path_ = path;
  error_.clear();
  file_ = std::fopen(path.c_str(), "wbe");  // not inherited by ffmpeg
  return file_ != nullptr || FailErrno("cannot open");
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  if (file_ == nullptr) return Fail("not open");
  return std::fwrite(data, 1, size, file_) == size || FailErrno("cannot write");
}

bool OutputFile::Patch(long offset, const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  if (file_ == nullptr) return Fail("not open");
  if (std::fflush(file_) != 0) return FailErrno("cannot write");
  if (std::fseek(file_, offset, SEEK_SET) != 0) return FailErrno("cannot seek in");
  if (!Write(data, size)) return false;
  return std::fseek(file_, 0, SEEK_END) == 0 || FailErrno("cannot seek in");
}

bool OutputFile::Close() {
  if (file_ == nullptr) return error_.empty();
  const bool flushed = std::fflush(file_) == 0;
  const int flush_errno = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!error_.empty()) return false;
  if (!flushed) {
    errno = flush_errno;
    return FailErrno("cannot write");
  }
  return closed || FailErrno("cannot close");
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

}  // namespace pc
