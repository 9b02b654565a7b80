#include "trace/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<std::uint64_t, int>>;  // retrace, code

// The list parsed and sorted, or "refused at ITEM".
std::string Parse(std::string_view text, Keys& keys, std::size_t capacity = 64) {
  std::vector<trace::ScriptedKey> parsed;
  const auto take = [&](const trace::ScriptedKey& key) {
    if (parsed.size() == capacity) return false;
    parsed.push_back(key);
    return true;
  };
  std::span<const char> bad;
  if (!trace::ParseKeyList(text, take, bad))
    return "refused at " + std::string(bad.begin(), bad.end());
  trace::SortByRetrace(parsed);
  keys.clear();
  for (const trace::ScriptedKey& key : parsed) keys.push_back({key.retrace, key.code});
  return "";
}

TEST(KeyList, ReadsItemsInTheOrderTheyArrive) {
  const struct {
    std::string_view text;
    Keys keys;
  } cases[] = {
      {"esc@1", {{1, 1}}},
      {"esc@300,esc@900,esc@2500", {{300, 1}, {900, 1}, {2500, 1}}},
      {"30@5,esc-up@2", {{2, 129}, {5, 30}}},
      {"31@5,30@5,1@5,0@4", {{4, 0}, {5, 31}, {5, 30}, {5, 1}}},
      {"255@18446744073709551615", {{18446744073709551615u, 255}}},
  };
  for (const auto& c : cases) {
    Keys keys;
    ASSERT_EQ(Parse(c.text, keys), "") << c.text;
    EXPECT_EQ(keys, c.keys) << c.text;
  }
}

TEST(KeyList, RefusesTheFirstItemThatIsNotCodeAtRetrace) {
  const struct {
    std::string_view text;
    std::string_view bad;
  } cases[] = {
      {"", ""},
      {"esc@0", "esc@0"},
      {"256@1", "256@1"},
      {"esc@", "esc@"},
      {"@1", "@1"},
      {"esc", "esc"},
      {"esc@1,", ""},
      {",esc@1", ""},
      {"x@1", "x@1"},
      {"1@2x", "1@2x"},
      {"-1@2", "-1@2"},
      {"esc@1@2", "esc@1@2"},
      {"ESC@1", "ESC@1"},
      {"1@+2", "1@+2"},
      {"1@18446744073709551616", "1@18446744073709551616"},
      {"30@1,31@x,32@y", "31@x"},
  };
  for (const auto& c : cases) {
    Keys keys;
    EXPECT_EQ(Parse(c.text, keys), "refused at " + std::string(c.bad)) << c.text;
  }
}

TEST(KeyList, StopsWhereTheTakerRefuses) {
  Keys keys;
  EXPECT_EQ(Parse("1@1,2@2,3@3", keys, 3), "");
  EXPECT_EQ(Parse("1@1,2@2,3@3,4@4", keys, 3), "refused at 4@4");
}

}  // namespace
