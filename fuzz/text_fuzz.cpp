// Arbitrary bytes as a person's greeting text, laid out every way the options allow: the
// converter may refuse them, but must not read outside them, hang, or misbehave under the
// sanitizers; what it accepts must be what the scroller reads, and every problem must be
// worded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "greeting/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const bool wrap : {false, true}) {
    for (const bool center : {false, true}) {
      const greeting::TextResult text =
          greeting::ConvertText(bytes, {.wrap = wrap, .center = center});
      for (const greeting::Problem& problem : text.problems)
        if (greeting::Describe("t", problem).size() <= 3) std::abort();
      if (text.ok() && !greeting::CheckGreeting(text.greeting, text.font, text.characters).empty())
        std::abort();
    }
  }
  return 0;
}
