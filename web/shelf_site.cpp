// Lays the shelf out for the site (web_shelf DATA SITE, run by the build under node): every
// picture and tune vesna --list names, copied from the program's data into SITE/shelf/ as the
// maker and the player fetch them (a picture NAME.bmp and NAME-bare.bmp, where a title goes,
// a tune NAME.rad), and SITE/shelf/index.json listing them in the catalogue's order, the
// intro's own marked builtIn.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/shelf.h"

namespace {

bool Copy(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::ofstream out(to, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in && !bytes.empty() && out) return true;
  std::fprintf(stderr, "web_shelf: cannot copy %s to %s\n", from.c_str(), to.c_str());
  return false;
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_shelf DATA_DIR SITE_DIR\n");
    return 2;
  }
  const std::string data = std::string(argv[1]) + "/";
  const std::string shelf = std::string(argv[2]) + "/shelf/";
  std::string index = "[\n";
  for (const data::ShelfEntry& e : data::ShelfCatalogue()) {
    for (const auto& [from, to] : FilesOf(e))
      if (!Copy(data + from, shelf + to)) return 1;
    if (index.size() > 2) index += ",\n";
    index += std::string("  {\"kind\": \"") +
             (e.kind == data::ShelfKind::kPicture ? "picture" : "tune") + "\", \"name\": \"" +
             std::string(e.name) + "\", \"description\": " + Quoted(e.description) +
             (e.intros_own ? ", \"builtIn\": true}" : "}");
  }
  std::ofstream out(shelf + "index.json");
  out << index << "\n]\n";
  if (out) return 0;
  std::fprintf(stderr, "web_shelf: cannot write %sindex.json\n", shelf.c_str());
  return 1;
}
