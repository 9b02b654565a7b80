#include "driver/cli/dump_data.h"

#include <filesystem>
#include <span>
#include <vector>

#include "data/builtin.h"
#include "os/files.h"

namespace driver {

using os::WriteOutputFile;

namespace {

constexpr const char* kNames[] = {"picture.bmp",  "logo.raw",    "font.raw",
                                  "greeting.raw", "credits.raw", "tune.rad"};

}  // namespace

std::vector<os::NamedFile> DumpOutputs(const std::string& dir) {
  std::vector<os::NamedFile> files;
  for (const char* name : kNames) files.push_back({"--dump-data", dir + "/" + name});
  return files;
}

bool DumpData(const std::string& dir, const IntroData& in_use, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": " + ec.message();
    return false;
  }
  const std::span<const std::uint8_t> items[] = {in_use.picture,  in_use.logo,     in_use.font,
                                                 in_use.greeting, data::Credits(), in_use.tune};
  static_assert(std::size(items) == std::size(kNames));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    if (items[i].empty()) continue;
    if (!WriteOutputFile(dir + "/" + kNames[i], items[i], error)) return false;
  }
  return true;
}

}  // namespace driver
