// Arbitrary bytes as a person's greeting text, card and picture file: the converters may refuse
// them, but must not read outside them, hang, or misbehave under the sanitizers, and what they
// accept must be what the intro reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "greeting/card.h"
#include "greeting/native/image_file.h"
#include "greeting/picture.h"
#include "greeting/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  for (const greeting::TextOptions layout :
       {greeting::TextOptions{}, {.wrap = true, .center = true}}) {
    const greeting::TextResult text = greeting::ConvertText(bytes, layout);
    if (text.ok() && !greeting::CheckGreeting(text.greeting, text.font).empty()) std::abort();
  }

  greeting::Card card;
  std::string problem;
  if (greeting::ReadCard(bytes, card, problem) && !problem.empty()) std::abort();

  std::vector<std::uint8_t> bmp;
  if (greeting::PictureFromImageFile(bytes, {}, bmp, problem) &&
      !greeting::CheckPicture(bmp).empty())
    std::abort();
  return 0;
}
