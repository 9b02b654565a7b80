#include "trace/keys.h"

#include "base/pc_ports.h"

namespace trace {
namespace {

bool Equals(std::span<const char> text, const char* word) {
  std::size_t i = 0;
  for (; i < text.size(); ++i)
    if (word[i] != text[i]) return false;
  return word[i] == 0;
}

// A whole decimal number up to kLargest; false for no digits, other characters or more. The
// only division is the compiler's: a 386 has no 64-bit one.
template <std::uint64_t kLargest>
bool ParseNumber(std::span<const char> text, std::uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > kLargest / 10 || value * 10 > kLargest - digit) return false;
    value = value * 10 + digit;
  }
  return true;
}

}  // namespace

bool ParseKey(std::span<const char> item, ScriptedKey& key) {
  std::size_t at = 0;
  while (at < item.size() && item[at] != '@') ++at;
  if (at == item.size()) return false;
  const std::span<const char> code = item.first(at);
  std::uint64_t value = 0;
  if (Equals(code, "esc"))
    value = pc::kEscapeScanCode;
  else if (Equals(code, "esc-up"))
    value = pc::kEscapeScanCode | pc::kBreakBit;
  else if (!ParseNumber<255>(code, value))
    return false;
  key.code = static_cast<std::uint8_t>(value);
  return ParseNumber<UINT64_MAX>(item.subspan(at + 1), key.retrace) && key.retrace >= 1;
}

// By insertion: lists are short and mostly in order already.
void SortByRetrace(std::span<ScriptedKey> keys) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const ScriptedKey key = keys[i];
    std::size_t j = i;
    for (; j > 0 && keys[j - 1].retrace > key.retrace; --j) keys[j] = keys[j - 1];
    keys[j] = key;
  }
}

}  // namespace trace
