#include "greeting/tune.h"

#include "greeting/file_kind.h"
#include "greeting/text_encoding.h"
#include "music/analysis/validator.h"

namespace greeting {

std::string NotAModule(std::span<const std::uint8_t> file, bool options) {
  const FileKind kind = KindOfFile(file);
  const auto instead = [&](const char* what, const char* option) {
    return "this is " + std::string(what) + ", not a module" +
           (options ? std::string(": did you mean ") + option + "?"
                    : std::string(": the player takes Reality AdLib Tracker 1.0 modules (.rad)"));
  };
  switch (kind.family) {
    case Family::kPicture:
    case Family::kOtherPicture:
      return instead(kind.what.c_str(), "--picture");
    case Family::kCard:
      return instead(kind.what.c_str(), "--card");
    case Family::kDocument:
    case Family::kOther:
      return "this is " + kind.what +
             ", not a module: the player takes Reality AdLib Tracker 1.0 modules (.rad), "
             "music written for the FM chip, not recorded sound";
    case Family::kModule:
      return {};
    case Family::kUnknown:
      break;
  }
  if (LooksLikeText(file)) return instead("a text", "--text");
  return {};
}

std::string CheckTune(std::span<const std::uint8_t> module) {
  if (module.size() > kMaxTuneBytes)
    return "the module is " + std::to_string(module.size()) + " bytes, more than the " +
           std::to_string(kMaxTuneBytes) + " the player can reach";
  return std::string(music::ValidateModule(module).problem);
}

}  // namespace greeting
