// Writes the fixture modules to tests/fixtures/music/ from their tables.
// Usage: music_make_fixtures SOURCE_DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "fixtures.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "music_make_fixtures: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: music_make_fixtures SOURCE_DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  bool ok = true;
  for (const auto& fixture : music_test::Fixtures()) {
    const std::string path = root + "/tests/fixtures/music/" + fixture.name + ".rad";
    ok = WriteFile(path, music_test::FileBytes(fixture)) && ok;
  }
  return ok ? 0 : 1;
}
