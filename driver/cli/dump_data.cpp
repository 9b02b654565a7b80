#include "driver/cli/dump_data.h"

#include <filesystem>
#include <span>
#include <vector>

#include "data/builtin.h"
#include "os/files.h"

namespace driver {

bool DumpData(const std::string& dir, const IntroData& in_use, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": " + ec.message();
    return false;
  }
  const struct {
    const char* name;
    std::span<const std::uint8_t> bytes;
  } items[] = {
      {"picture.bmp", in_use.picture},  {"logo.raw", data::Logo()},
      {"font.raw", data::Font()},       {"greeting.raw", in_use.greeting},
      {"credits.raw", data::Credits()}, {"tune.rad", in_use.tune},
  };
  for (const auto& item : items) {
    if (item.bytes.empty()) continue;
    if (!WriteOutputFile(dir + "/" + item.name, item.bytes, error)) return false;
  }
  return true;
}

}  // namespace driver
