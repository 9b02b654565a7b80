// The keys of a scripted run, written as comma-separated CODE@N items: CODE is 0-255, esc (the
// make code of Escape) or esc-up (its break code), N the 1-based retrace at whose start the code
// arrives. vesna's --keys, the page's keys= and VESNATR.EXE's /K: read them alike. Freestanding:
// no heap, no C library beyond what the DOS build has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace trace {

struct ScriptedKey {
  std::uint64_t retrace = 0;
  std::uint8_t code = 0;
};

// One CODE@N item; false when `item` is anything else.
bool ParseKey(std::span<const char> item, ScriptedKey& key);

// The items of `list` in turn, each handed to `take(key)`, which returns false to refuse it
// (a list that is full). False at the first item that is malformed or refused, left in `bad`.
template <class Take>
bool ParseKeyList(std::span<const char> list, Take take, std::span<const char>& bad) {
  while (true) {
    std::size_t comma = 0;
    while (comma < list.size() && list[comma] != ',') ++comma;
    const std::span<const char> item = list.first(comma);
    ScriptedKey key;
    if (!ParseKey(item, key) || !take(key)) {
      bad = item;
      return false;
    }
    if (comma == list.size()) return true;
    list = list.subspan(comma + 1);
  }
}

// Puts the keys in the order they arrive; codes for one retrace keep their order in the list.
void SortByRetrace(std::span<ScriptedKey> keys);

}  // namespace trace
