#include "greeting/tune.h"

#include "music/analysis/validator.h"

namespace greeting {

std::string CheckTune(std::span<const std::uint8_t> module) {
  return std::string(music::ValidateModule(module).problem);
}

}  // namespace greeting
