// In the browser the shelf's files are not part of the program, which every visitor of the
// player page loads: the page fetches the one a greeting names and lays it in /shelf/ of the
// program's file system before the run. Each is read once and kept for the rest of the page.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

std::span<const std::uint8_t> ShelfFile(std::string_view file) {
  static std::map<std::string, std::vector<std::uint8_t>, std::less<>> read;
  if (const auto kept = read.find(file); kept != read.end()) return kept->second;
  const std::string path = "/shelf/" + std::string(file);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                           std::fclose);
  if (!in) return {};  // not laid down (yet): looked for again when next asked
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  return read.emplace(std::string(file), std::move(bytes)).first->second;
}

}  // namespace data
