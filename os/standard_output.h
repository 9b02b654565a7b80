// Standard output is checked like any output: a write that failed (a full disk, a closed pipe)
// is reported, never taken for success.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace os {

// Flushes standard output; false, with a message, if anything written to it was lost. A write
// that failed before, when the buffer filled, left its reason in errno.
inline bool FlushStandardOutput(std::string& error) {
  const int earlier = std::ferror(stdout) != 0 ? errno : 0;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int reason = errno != 0 ? errno : earlier;
  if (flushed && std::ferror(stdout) == 0) return true;
  error = std::string("standard output: ") + (reason != 0 ? std::strerror(reason) : "write failed");
  return false;
}

// Writes all of `text` to standard output and flushes it; false, with a message, if any of it
// was lost. A text longer than the buffer can fail inside fputs, the one place that still knows
// why.
inline bool PrintAll(const std::string& text, std::string& error) {
  if (std::fputs(text.c_str(), stdout) == EOF) {
    error = std::string("standard output: ") + std::strerror(errno);
    return false;
  }
  return FlushStandardOutput(error);
}

}  // namespace os
