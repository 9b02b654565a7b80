// Whole files named on the command line: inputs read up to a size limit, outputs written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace os {

// False with "PATH: what is wrong" when the file cannot be read, is a directory or is larger
// than `limit` bytes (`what` names the kind of file in that message).
bool ReadInputFile(const std::string& path, std::size_t limit, const char* what,
                   std::vector<std::uint8_t>& bytes, std::string& error);

// What messages call standard input.
inline constexpr const char* kStandardInput = "standard input";

// As ReadInputFile, from standard input.
bool ReadStandardInput(std::size_t limit, const char* what, std::vector<std::uint8_t>& bytes,
                       std::string& error);

// Writes `bytes` as the file at `path`; false with "PATH: what is wrong". A file that exists is
// replaced whole or not at all: the bytes go to a temporary file beside it that is renamed over
// it once complete (a full disk leaves the old file as it was). Devices and pipes are written
// in place.
bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string& error);

// A file that replaces the one at `path` only once it is whole, for a writer that writes it by
// name (ffmpeg): it is written as a temporary file beside it, which Commit renames over it with
// the old file's owner and permissions. Without Commit the temporary file is removed and the
// old file stays as it was. A device or a pipe, which has nothing to replace, is written in
// place.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { Drop(); }

  // False with "PATH: what is wrong" when the temporary file cannot be made.
  bool Begin(const std::string& path, std::string& error);
  // The name to write: the temporary file, or `path` itself when it is written in place.
  const std::string& written() const { return in_place_ ? path_ : temp_; }
  // Open for writing the temporary file; -1 when written in place.
  int fd() const { return fd_; }
  // Whether a file is there to replace (a failure leaves it as it was).
  bool replaces() const { return replaces_ && !in_place_; }
  // Puts the written file in place; false with "PATH: what is wrong" (the old file then stays).
  bool Commit(std::string& error);
  // Removes the temporary file.
  void Drop();

 private:
  std::string path_;    // as named
  std::string target_;  // the file it names, through a link
  std::string temp_;
  int fd_ = -1;
  bool in_place_ = false;
  bool replaces_ = false;
  unsigned uid_ = 0, gid_ = 0, mode_ = 0;  // the old file's, when it replaces one
};

}  // namespace os
