// The keys a run gets besides the person's: its script's, the Escape planned to end it, and
// the Escape that ends a stopped run at once.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/keyboard.h"
#include "trace/key_script.h"

namespace pc {

class RunKeys {
 public:
  RunKeys() = default;
  RunKeys(const RunKeys&) = delete;  // the script points into keys_
  RunKeys& operator=(const RunKeys&) = delete;

  void Open(std::vector<trace::ScriptedKey> keys, std::uint64_t escape_at);
  // At the start of retrace `count`: the script's codes for it and a planned Escape that is due.
  void AtRetrace(std::uint64_t count, KeyboardController& keyboard) {
    script_.AtRetrace(count, keyboard);
  }
  // A run that has stopped: Escape, at each retrace until the intro has seen it, so the rest of
  // the run goes by at once.
  static void EndRun(KeyboardController& keyboard);

 private:
  std::vector<trace::ScriptedKey> keys_;
  trace::KeyScript script_;  // over keys_
};

}  // namespace pc
