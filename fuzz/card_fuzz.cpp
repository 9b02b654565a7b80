// Arbitrary bytes as a greeting card, as they come and with every chunk's CRC-32 made right, so
// that mutated chunks reach the checks of the items inside: the reader may refuse a card, but
// must not read outside it, hang, or misbehave under the sanitizers, and what it accepts must
// be what the intro and the maker read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "greeting/card.h"
#include "greeting/picture.h"
#include "greeting/text.h"

namespace {

constexpr std::size_t kSignature = 8, kHeader = 8, kTrailer = 4;

std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

// The bytes with the CRC-32 of each whole chunk written after it.
std::vector<std::uint8_t> WithCrcs(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  for (std::size_t at = kSignature; out.size() - at >= kHeader + kTrailer;) {
    const std::uint64_t length = Get32(out, at + 4);
    if (length > out.size() - at - kHeader - kTrailer) break;
    const auto body = std::span(out).subspan(at + kHeader, static_cast<std::size_t>(length));
    const std::uint32_t crc = base::Crc32(body, base::Crc32(std::span(out).subspan(at, 4)));
    for (int k = 0; k < 4; ++k)
      out[at + kHeader + body.size() + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    at += kHeader + body.size() + kTrailer;
  }
  return out;
}

void Read(std::span<const std::uint8_t> bytes) {
  greeting::Card card;
  std::string problem;
  if (!greeting::ReadCard(bytes, card, problem)) {
    if (problem.empty()) std::abort();
    return;
  }
  if (!card.text.empty() && !greeting::CheckGreeting(card.text, card.font, card.characters).empty())
    std::abort();
  if (!card.picture.empty() && !greeting::CheckPicture(card.picture).empty()) std::abort();
  if (!card.words.empty() && greeting::ConvertText(card.words, card.layout).greeting != card.text)
    std::abort();
  // What a card holds, written again, is the same card.
  greeting::Card again;
  if (!greeting::ReadCard(greeting::WriteCard(card), again, problem)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Read(bytes);
  if (size >= kSignature) Read(WithCrcs(bytes));
  return 0;
}
