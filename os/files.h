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

// Writes `bytes` as the file at `path`; false with "PATH: what is wrong". A file that exists is
// replaced whole or not at all: the bytes go to a temporary file beside it that is renamed over
// it once complete (a full disk leaves the old file as it was). Devices and pipes are written
// in place.
bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string& error);

}  // namespace os
