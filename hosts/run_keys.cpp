/*
 * Readies a run's scripted keys and sends Escape to a stopped run.
 */
#include "hosts/run_keys.h"

#include <utility>

namespace pc {

void RunKeys::Open(std::vector<trace::ScriptedKey> keys, std::uint64_t escape_at) {
  keys_ = std::move(keys);
  trace::SortByRetrace(keys_);
  // Built last, as it points into keys_.
  script_ = trace::KeyScript(keys_, escape_at);
}

void RunKeys::EndRun(KeyboardController& keyboard) {
  if (keyboard.Data() != kEscapeScanCode) keyboard.Send(kEscapeScanCode);
}

}  // namespace pc
