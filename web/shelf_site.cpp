// Lays the shelf out for the site (web_shelf DATA SITE, run by the build under node): every
// picture and tune vesna --list names, copied from the program's data into SITE/shelf/ as the
// maker and the player fetch them (a picture NAME.bmp and NAME-bare.bmp, where a title goes,
// with NAME-thumb.bmp at half the size for the maker's choice; a tune NAME.rad), and
// SITE/shelf/index.json listing them in the catalogue's order with the CRC-32 of each item's
// bytes, the intro's own marked builtIn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "data/shelf.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "web_shelf: cannot write %s\n", path.c_str());
  return false;
}

// The intro's pictures: a BMP of 320x200 in 256 colours, its palette (blue, green, red, 0) at 54
// and its rows, bottom first, at 1,078.
constexpr std::size_t kPaletteAt = 54;
constexpr std::size_t kPixelsAt = 1078;
constexpr int kWidth = 320, kHeight = 200;
constexpr std::size_t kPictureBytes = kPixelsAt + kWidth * kHeight;

void Put(Bytes& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

int Component(const Bytes& picture, std::size_t entry, int c) {
  return picture[kPaletteAt + 4 * entry + c];
}

// The entry of the picture's palette nearest to four times a colour (blue, green, red).
std::uint8_t Nearest(const Bytes& picture, const std::array<int, 3>& four) {
  int best = 0;
  int nearest = std::numeric_limits<int>::max();
  for (int entry = 0; entry < 256; ++entry) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = four[c] - 4 * Component(picture, entry, c);
      distance += d * d;
    }
    if (distance < nearest) {
      nearest = distance;
      best = entry;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// The picture at half its size for the maker's thumbnail, a quarter of its bytes: each 2x2 block
// averaged and given the nearest colour of the picture's own palette.
Bytes Thumbnail(const Bytes& picture) {
  constexpr int kW = kWidth / 2, kH = kHeight / 2;
  Bytes thumb(kPixelsAt + kW * kH, 0);
  std::copy_n(picture.begin(), kPixelsAt, thumb.begin());
  Put(thumb, 2, static_cast<std::uint32_t>(thumb.size()), 4);
  Put(thumb, 18, kW, 4);
  Put(thumb, 22, kH, 4);
  Put(thumb, 34, kW * kH, 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::array<int, 3> four{};
      for (const int at : {0, 1, kWidth, kWidth + 1}) {
        const std::uint8_t entry = picture[kPixelsAt + 2 * y * kWidth + 2 * x + at];
        for (int c = 0; c < 3; ++c) four[c] += Component(picture, entry, c);
      }
      thumb[kPixelsAt + y * kW + x] = Nearest(picture, four);
    }
  return thumb;
}

bool Copy(const std::string& from, const std::string& to) {
  const Bytes bytes = Read(from);
  if (bytes.empty()) {
    std::fprintf(stderr, "web_shelf: cannot read %s\n", from.c_str());
    return false;
  }
  if (!Write(to, bytes)) return false;
  if (!to.ends_with("-bare.bmp") && to.ends_with(".bmp")) {
    if (bytes.size() != kPictureBytes) {
      std::fprintf(stderr, "web_shelf: %s is not a picture of the intro's\n", from.c_str());
      return false;
    }
    return Write(to.substr(0, to.size() - 4) + "-thumb.bmp", Thumbnail(bytes));
  }
  return true;
}

// The intro's own items are its built-in data; the others are files of data/shelf/. Each is
// copied under its name; the caption-less lilies are the title's (title/lilies.bmp).
std::vector<std::pair<std::string, std::string>> FilesOf(const data::ShelfEntry& e) {
  const std::string name(e.name);
  if (e.kind == data::ShelfKind::kTune)
    return {{e.intros_own ? "tune.rad" : "shelf/" + name + ".rad", name + ".rad"}};
  if (e.intros_own)
    return {{"picture.bmp", name + ".bmp"}, {"title/lilies.bmp", name + "-bare.bmp"}};
  return {{"shelf/" + name + ".bmp", name + ".bmp"},
          {"shelf/" + name + "-bare.bmp", name + "-bare.bmp"}};
}

// The description as a JSON string: the catalogue's words have no control characters.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

bool LayOut(const std::string& data_dir, const std::string& site_dir) {
  const std::string data = data_dir + "/";
  const std::string shelf = site_dir + "/shelf/";
  std::string index = "[\n";
  for (const data::ShelfEntry& e : data::ShelfCatalogue()) {
    for (const auto& [from, to] : FilesOf(e))
      if (!Copy(data + from, shelf + to)) return false;
    if (index.size() > 2) index += ",\n";
    // The CRC-32 of the item's bytes, by which the maker knows it again in a card.
    const std::uint32_t crc = base::Crc32(Read(data + FilesOf(e).front().first));
    index += std::string("  {\"kind\": \"") +
             (e.kind == data::ShelfKind::kPicture ? "picture" : "tune") + "\", \"name\": \"" +
             std::string(e.name) + "\", \"description\": " + Quoted(e.description) +
             ", \"crc\": " + std::to_string(crc) + (e.intros_own ? ", \"builtIn\": true}" : "}");
  }
  std::ofstream out(shelf + "index.json");
  out << index << "\n]\n";
  if (out) return true;
  std::fprintf(stderr, "web_shelf: cannot write %sindex.json\n", shelf.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_shelf DATA_DIR SITE_DIR\n");
    return 2;
  }
  try {
    return LayOut(argv[1], argv[2]) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "web_shelf: %s\n", e.what());
    return 1;
  }
}
