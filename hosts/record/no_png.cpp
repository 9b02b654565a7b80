// The browser build has no zlib and no files to keep frames in: it writes no PNG files.
#include "hosts/record/png.h"

namespace pc {

bool WriteIndexedPng(const std::string& path, const std::uint8_t*, int, int,
                     const std::array<std::uint8_t, 768>&, std::string& error) {
  error = path + ": this build writes no PNG files";
  return false;
}

}  // namespace pc
