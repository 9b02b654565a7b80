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
  bytes.clear();
  std::uint8_t block[1 << 16];
  std::size_t n = 0;
  while (bytes.size() <= limit && (n = std::fread(block, 1, sizeof block, f)) > 0)
    bytes.insert(bytes.end(), block, block + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = path + ": cannot be read";
    return false;
  }
  if (bytes.size() > limit) {
    error = path + ": too large for " + what + " (over " + Grouped(limit) + " bytes)";
    return false;
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string& error) {
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  // A device or a pipe has nothing to replace, and a link that leads nowhere makes the file
  // it names: those are written as they are.
  if ((exists && !S_ISREG(st.st_mode)) ||
      (!exists && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
    return WriteInPlace(path, bytes, error);
  std::string target = path;  // through a link, the file it names is replaced
  if (char* real = exists ? realpath(path.c_str(), nullptr) : nullptr; real != nullptr) {
    target = real;
    std::free(real);
  }
  // A file that may not be written is not replaced either.
  if (exists && access(target.c_str(), W_OK) != 0) return Failed(path, errno, error);
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  std::string temp = (parent.empty() ? std::string(".") : parent.string()) + "/.vesna-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failed(path, errno, error);
  SetHalfMadeFile(temp.c_str());
  int reason = 0;
  auto check = [&reason](bool ok) {
    if (!ok && reason == 0) reason = errno != 0 ? errno : EIO;
  };
  check(WriteAll(fd, bytes));
  if (exists) {
    // The file it replaces keeps its owner and permissions, and is on disk before the rename.
    check(fchown(fd, st.st_uid, st.st_gid) == 0 || errno == EPERM);
    check(fchmod(fd, st.st_mode & 07777) == 0);
    check(fsync(fd) == 0);
  } else {
    check(fchmod(fd, NewFileMode()) == 0);
  }
  check(close(fd) == 0);
  if (reason == 0) check(rename(temp.c_str(), target.c_str()) == 0);
  if (reason != 0) unlink(temp.c_str());
  SetHalfMadeFile(nullptr);
  return reason == 0 || Failed(path, reason, error);
}

}  // namespace os
