#include "greeting/tune.h"

#include "music/analysis/validator.h"

namespace greeting {

std::string CheckTune(std::span<const std::uint8_t> module) {
  if (module.size() > kMaxTuneBytes)
    return "the module is " + std::to_string(module.size()) + " bytes, more than the " +
           std::to_string(kMaxTuneBytes) + " the player can reach";
  return std::string(music::ValidateModule(module).problem);
}

}  // namespace greeting
