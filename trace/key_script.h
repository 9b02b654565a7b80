// How a scripted run's keys reach the keyboard, and how every such run ends: the host presses
// Escape itself at the run's end when the keys have none, and once more after the keys are
// over, since a script may release its Escape or send codes after it. Used alike by the native
// hosts and VESNATR.EXE. Freestanding.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pc_ports.h"
#include "trace/keys.h"

namespace trace {

// The retrace at which a headless run presses Escape when its keys have none: the built-in
// greeting has scrolled off by then, so the run ends.
inline constexpr std::uint64_t kHeadlessEscapeRetrace = 6'200;

// The retraces of the host's own Escape presses, in order.
struct EscapePlan {
  std::array<std::uint64_t, 2> at{};
  std::size_t size = 0;
};

// For keys sorted by retrace and a run that ends at `escape_at` (0: a run without an end): at
// `escape_at` if the keys hold no Escape, and at `escape_at` or the retrace after the last key,
// whichever is later, in any case.
EscapePlan PlanEscapes(std::span<const ScriptedKey> keys, std::uint64_t escape_at);

// What the script presses keys on: the keyboard controller of whichever machine runs it, whose
// Send is false when the keyboard dropped the code.
template <class Keyboard>
concept KeyboardInput = requires(Keyboard& keyboard, std::uint8_t code) {
  { keyboard.Send(code) } -> std::same_as<bool>;
};

class KeyScript {
 public:
  KeyScript() = default;
  // `keys` sorted by retrace, kept by reference.
  KeyScript(std::span<const ScriptedKey> keys, std::uint64_t escape_at)
      : keys_(keys), escapes_(PlanEscapes(keys, escape_at)) {}

  // At the start of retrace `count` (from 1, each once): the script's codes for it, then a
  // planned Escape that is due, pressed again at each retrace until the keyboard takes it.
  template <KeyboardInput Keyboard>
  void AtRetrace(std::uint64_t count, Keyboard& keyboard) {
    for (; next_key_ < keys_.size() && keys_[next_key_].retrace <= count; ++next_key_)
      if (keys_[next_key_].retrace == count) keyboard.Send(keys_[next_key_].code);
    if (next_escape_ < escapes_.size && escapes_.at[next_escape_] <= count &&
        keyboard.Send(pc::kEscapeScanCode))
      ++next_escape_;
  }

 private:
  std::span<const ScriptedKey> keys_;
  std::size_t next_key_ = 0;
  EscapePlan escapes_;
  std::size_t next_escape_ = 0;
};

}  // namespace trace
