// Turns the readable sources in data/ into the bytes the intro holds:
//   greeting IN OUT  UTF-8 text -> code page 866, ended by a 0 byte
//   credits  IN OUT  UTF-8 text -> code page 866 DOS string: text lines end in CR LF, empty
//                    lines are single line feeds, and a "$" ends the string
//   logo     IN OUT  a 320x200 PBM (P1 or P4) -> 64,000 bytes, 254 for a set pixel, 0 for clear
//   font     IN OUT  glyph grids ("glyph XX" then 16 rows of 8 '#' or '.') -> 4,096 bytes
//   glyphs   IN OUT  "U+XXXX" and 32 hex digits a line, rising code points -> per glyph the
//                    code point (4 bytes, little-endian) and its 16 rows
//   wide_glyphs IN OUT  the same with 64 hex digits, each row's left byte then its right byte
//   compositions IN OUT  "U+XXXX" code points a line, a letter with accents then its letter and
//                    one or two combining marks -> per line the four code points (4 bytes each,
//                    little-endian; 0 for no second mark)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp866.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::cerr << "vesna_dataconv: " << where << ": " << what << "\n";
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Fail(path, "cannot be written");
}

// Decodes one UTF-8 sequence at `i`, advancing it.
char32_t NextCodePoint(const std::string& text, std::size_t& i, const std::string& where) {
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > text.size()) Fail(where, "invalid UTF-8");
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) c = (c << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
  return c;
}

Bytes ToCp866(const std::string& text, const std::string& where) {
  Bytes out;
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i, where);
    const auto byte = base::UnicodeToCp866(c);
    if (!byte) Fail(where + ":" + std::to_string(line), "a character code page 866 lacks");
    out.push_back(*byte);
    if (c == '\n') ++line;
  }
  return out;
}

Bytes Greeting(const std::string& path) {
  Bytes bytes = ToCp866(ReadFile(path), path);
  bytes.push_back(0);
  return bytes;
}

Bytes Credits(const std::string& path) {
  std::istringstream lines(ReadFile(path));
  Bytes out;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      out.push_back('\n');
      continue;
    }
    const Bytes text = ToCp866(line, path);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  out.push_back('$');
  return out;
}

// PBM: "P1" (ASCII digits) or "P4" (packed bits, rows padded to whole bytes), 320x200.
Bytes Logo(const std::string& path) {
  const std::string file = ReadFile(path);
  std::istringstream in(file);
  std::string magic;
  int width = 0, height = 0;
  in >> magic;
  auto skip_comments = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
  };
  skip_comments();
  in >> width;
  skip_comments();
  in >> height;
  if ((magic != "P1" && magic != "P4") || width != 320 || height != 200)
    Fail(path, "not a 320x200 PBM");
  Bytes out(64000, 0);
  if (magic == "P4") {
    in.get();
    const auto start = static_cast<std::size_t>(in.tellg());
    if (file.size() < start + 40 * 200) Fail(path, "pixel data too short");
    for (int i = 0; i < 64000; ++i) {
      const auto byte = static_cast<std::uint8_t>(file[start + i / 8]);
      if (byte & (0x80 >> (i % 8))) out[i] = 254;
    }
  } else {
    for (int i = 0; i < 64000; ++i) {
      char c = 0;
      if (!(in >> c) || (c != '0' && c != '1')) Fail(path, "pixel data too short");
      if (c == '1') out[i] = 254;
    }
  }
  return out;
}

Bytes Font(const std::string& path) {
  std::istringstream lines(ReadFile(path));
  Bytes out(4096, 0);
  int line_number = 0;
  int glyph = -1, row = 16;
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    const std::string where = path + ":" + std::to_string(line_number);
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("glyph ", 0) == 0) {
      if (row != 16) Fail(where, "the previous glyph has fewer than 16 rows");
      glyph = static_cast<int>(std::strtol(line.c_str() + 6, nullptr, 16));
      if (glyph < 0 || glyph > 255) Fail(where, "glyph number out of range");
      row = 0;
      continue;
    }
    if (glyph < 0 || row >= 16) Fail(where, "a row outside a glyph");
    if (line.size() < 8) Fail(where, "a row needs 8 cells");
    std::uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) {
      if (line[x] == '#')
        bits |= 0x80 >> x;
      else if (line[x] != '.')
        Fail(where, "cells are '#' or '.'");
    }
    out[glyph * 16 + row++] = bits;
  }
  if (row != 16) Fail(path, "the last glyph has fewer than 16 rows");
  return out;
}

std::uint8_t HexDigit(char c, const std::string& where) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  Fail(where, "rows are upper-case hex digits");
}

// The greeting glyph table, of glyphs `row_bytes` wide; every glyph's bottom row must be clear,
// since the scroller would smear a lit one up the screen.
Bytes Glyphs(const std::string& path, std::size_t row_bytes) {
  const std::size_t digits = 2 * 16 * row_bytes;
  std::istringstream lines(ReadFile(path));
  Bytes out;
  long previous = -1;
  int line_number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    const std::string where = path + ":" + std::to_string(line_number);
    if (line.empty() || line[0] == ';') continue;
    const auto space = line.find(' ');
    if (line.rfind("U+", 0) != 0 || space == std::string::npos || line.size() != space + 1 + digits)
      Fail(where, "a glyph is \"U+XXXX\" and " + std::to_string(digits) + " hex digits");
    const long code = std::strtol(line.c_str() + 2, nullptr, 16);
    if (code <= previous || code > 0x10FFFF) Fail(where, "code points must rise");
    previous = code;
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(code >> (8 * k)));
    for (std::size_t i = space + 1; i < line.size(); i += 2)
      out.push_back(
          static_cast<std::uint8_t>(HexDigit(line[i], where) << 4 | HexDigit(line[i + 1], where)));
    if (std::any_of(out.end() - static_cast<std::ptrdiff_t>(row_bytes), out.end(),
                    [](std::uint8_t b) { return b != 0; }))
      Fail(where, "the glyph's bottom row is lit");
  }
  return out;
}

Bytes Compositions(const std::string& path) {
  std::istringstream lines(ReadFile(path));
  Bytes out;
  int line_number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    const std::string where = path + ":" + std::to_string(line_number);
    if (line.empty() || line[0] == ';') continue;
    std::istringstream fields(line);
    std::vector<long> codes;
    for (std::string field; fields >> field;) {
      if (field.rfind("U+", 0) != 0) Fail(where, "code points are written U+XXXX");
      codes.push_back(std::strtol(field.c_str() + 2, nullptr, 16));
    }
    if (codes.size() != 3 && codes.size() != 4)
      Fail(where, "a letter, its letter and 1 or 2 marks");
    codes.resize(4, 0);
    for (const long code : codes)
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(code >> (8 * k)));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4)
    Fail("usage",
         "vesna_dataconv greeting|credits|logo|font|glyphs|wide_glyphs|compositions IN OUT");
  const std::string mode = argv[1];
  Bytes bytes;
  if (mode == "greeting")
    bytes = Greeting(argv[2]);
  else if (mode == "credits")
    bytes = Credits(argv[2]);
  else if (mode == "logo")
    bytes = Logo(argv[2]);
  else if (mode == "font")
    bytes = Font(argv[2]);
  else if (mode == "glyphs")
    bytes = Glyphs(argv[2], 1);
  else if (mode == "wide_glyphs")
    bytes = Glyphs(argv[2], 2);
  else if (mode == "compositions")
    bytes = Compositions(argv[2]);
  else
    Fail(mode, "unknown mode");
  WriteFile(argv[3], bytes);
  return 0;
}
