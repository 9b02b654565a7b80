#include "os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "os/stop_signals.h"

namespace os {
namespace {

// 65536 as "65,536", as the messages write numbers.
std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

bool Failed(const std::string& path, int reason, std::string& error) {
  error = path + ": " + std::strerror(reason);
  return false;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                  std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(path, errno, error);
  const bool written = WriteAll(fd, bytes);
  const int reason = errno;
  if (close(fd) != 0 && written) return Failed(path, errno, error);
  return written || Failed(path, reason, error);
}

// What a file made by open(..., 0666) would get: the umask applied.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

// Up to one byte more than `limit`, so that a larger file is told from one that just fits.
bool ReadUpTo(std::FILE* f, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t block[1 << 16];
  std::size_t n = 0;
  while (bytes.size() <= limit && (n = std::fread(block, 1, sizeof block, f)) > 0)
    bytes.insert(bytes.end(), block, block + n);
  return std::ferror(f) == 0;
}

// All of `f`, called `name` in the messages, unless it is larger than `limit`.
bool ReadWhole(std::FILE* f, const std::string& name, std::size_t limit, const char* what,
               std::vector<std::uint8_t>& bytes, std::string& error) {
  if (!ReadUpTo(f, limit, bytes)) {
    error = name + ": cannot be read";
    return false;
  }
  if (bytes.size() > limit) {
    error = name + ": too large for " + what + " (over " + Grouped(limit) + " bytes)";
    return false;
  }
  return true;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::size_t limit, const char* what,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory, not " + what;
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool read = ReadWhole(f, path, limit, what, bytes, error);
  std::fclose(f);
  return read;
}

bool ReadStandardInput(std::size_t limit, const char* what, std::vector<std::uint8_t>& bytes,
                       std::string& error) {
  return ReadWhole(stdin, kStandardInput, limit, what, bytes, error);
}

bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string& error) {
  Replacement file;
  if (!file.Begin(path, error)) return false;
  if (file.fd() < 0) return WriteInPlace(path, bytes, error);
  if (!WriteAll(file.fd(), bytes)) return Failed(path, errno != 0 ? errno : EIO, error);
  return file.Commit(error);
}

bool Replacement::Begin(const std::string& path, std::string& error) {
  Drop();
  path_ = target_ = path;
  struct stat st {};
  replaces_ = stat(path.c_str(), &st) == 0;
  // A device or a pipe has nothing to replace, and a link that leads nowhere makes the file
  // it names: those are written as they are.
  in_place_ = (replaces_ && !S_ISREG(st.st_mode)) ||
              (!replaces_ && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
  if (in_place_) return true;
  if (char* real = replaces_ ? realpath(path.c_str(), nullptr) : nullptr; real != nullptr) {
    target_ = real;  // through a link, the file it names is replaced
    std::free(real);
  }
  // A file that may not be written is not replaced either.
  if (replaces_ && access(target_.c_str(), W_OK) != 0) return Failed(path, errno, error);
  uid_ = st.st_uid;
  gid_ = st.st_gid;
  mode_ = st.st_mode & 07777;
  const std::filesystem::path parent = std::filesystem::path(target_).parent_path();
  temp_ = (parent.empty() ? std::string(".") : parent.string()) + "/.vesna-XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return Failed(path, errno, error);
  }
  SetHalfMadeFile(temp_.c_str());
  return true;
}

bool Replacement::Commit(std::string& error) {
  if (in_place_) return true;
  int reason = 0;
  auto check = [&reason](bool ok) {
    if (!ok && reason == 0) reason = errno != 0 ? errno : EIO;
  };
  if (replaces_) {
    // The file it replaces keeps its owner and permissions, and is on disk before the rename.
    check(fchown(fd_, uid_, gid_) == 0 || errno == EPERM);
    check(fchmod(fd_, static_cast<mode_t>(mode_)) == 0);
    check(fsync(fd_) == 0);
  } else {
    check(fchmod(fd_, NewFileMode()) == 0);
  }
  check(close(fd_) == 0);
  fd_ = -1;
  if (reason == 0) check(rename(temp_.c_str(), target_.c_str()) == 0);
  if (reason == 0) {
    temp_.clear();
    SetHalfMadeFile(nullptr);
  }
  Drop();
  return reason == 0 || Failed(path_, reason, error);
}

void Replacement::Drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (temp_.empty()) return;
  unlink(temp_.c_str());
  temp_.clear();
  SetHalfMadeFile(nullptr);
}

}  // namespace os
