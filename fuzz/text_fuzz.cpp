// Arbitrary bytes as a person's greeting text, laid out one of the ways the options allow
// (chosen by the bytes, so that a text and its mutations meet all four): the converter may
// refuse them, but must not read outside them, hang, or misbehave under the sanitizers; what it
// accepts must be what the scroller reads, and every problem must be worded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/crc32.h"
#include "greeting/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::uint32_t layout = base::Crc32(bytes);
  const greeting::TextResult text =
      greeting::ConvertText(bytes, {.wrap = (layout & 1) != 0, .center = (layout & 2) != 0});
  for (const greeting::Problem& problem : text.problems)
    if (greeting::Describe("t", problem).size() <= 3) std::abort();
  if (text.ok() && !greeting::CheckGreeting(text.greeting, text.font, text.characters).empty())
    std::abort();
  return 0;
}
