// Reading the values of a command line's options, for vesna and radplay alike.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace os {

// The whole of `text` as a number of type T; false for anything else, an empty text included.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A gain in decibels from -40 to +6 with at most one decimal ("-6", "+3", "-2.5"), in tenths.
inline bool ParseDecibels(std::string_view text, int& tenths) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto dot = text.find('.');
  int whole = 0, tenth = 0;
  if (!ParseWhole(text.substr(0, dot), whole) || whole > 40) return false;
  if (dot != std::string_view::npos &&
      (text.size() != dot + 2 || !ParseWhole(text.substr(dot + 1), tenth)))
    return false;
  tenths = (negative ? -1 : 1) * (whole * 10 + tenth);
  return tenths >= -400 && tenths <= 60;
}

// A recording named for another format ("out.mp3" for a WAV file) would still be written in
// this one, under a name that misleads whatever opens it. "" when `path` is fine for the
// format whose extension is `own` ("wav"), else the one-line refusal for `option`.
inline std::string ForeignExtension(std::string_view option, std::string_view path,
                                    std::string_view own) {
  // Sound, video and picture formats.
  static constexpr std::array<std::string_view, 25> kFormats = {
      "wav", "vgm", "vgz", "mp3",  "ogg",  "oga",  "opus", "flac", "aac",
      "m4a", "wma", "aif", "aiff", "mid",  "midi", "mp4",  "webm", "mkv",
      "avi", "mov", "png", "jpg",  "jpeg", "bmp",  "gif"};
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return "";
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == own || std::find(kFormats.begin(), kFormats.end(), extension) == kFormats.end())
    return "";
  std::string upper(own);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return std::string(option) + " " + std::string(path) + ": ." + extension + " names another " +
         "format, and the file would be " + upper + ": name it ." + std::string(own);
}

}  // namespace os
