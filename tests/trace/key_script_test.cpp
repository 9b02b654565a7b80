#include "trace/key_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/keyboard.h"

namespace {

using trace::ScriptedKey;

std::vector<std::uint64_t> Plan(const std::vector<ScriptedKey>& keys, std::uint64_t escape_at) {
  const trace::EscapePlan plan = trace::PlanEscapes(keys, escape_at);
  return {plan.at.begin(), plan.at.begin() + static_cast<std::ptrdiff_t>(plan.size)};
}

TEST(EscapePlan, EndsEveryRunThatHasAnEnd) {
  const struct {
    const char* what;
    std::vector<ScriptedKey> keys;
    std::uint64_t escape_at;
    std::vector<std::uint64_t> escapes;
  } cases[] = {
      {"no keys", {}, 6200, {6200}},
      {"no end", {{30, 5}}, 0, {}},
      {"an Escape before the end", {{100, 1}}, 6200, {6200}},
      {"keys before the end, no Escape", {{100, 30}}, 6200, {6200}},
      {"keys past the end, no Escape", {{7000, 30}, {7001, 158}}, 6200, {6200, 7002}},
      {"an Escape released past the end", {{100, 1}, {7000, 129}}, 6200, {7001}},
  };
  for (const auto& c : cases) EXPECT_EQ(Plan(c.keys, c.escape_at), c.escapes) << c.what;
}

// The codes the keyboard holds after each retrace, read out one by one.
std::vector<int> Feed(trace::KeyScript& script, pc::KeyboardController& keyboard,
                      std::uint64_t retraces) {
  std::vector<int> codes;
  for (std::uint64_t r = 1; r <= retraces; ++r) {
    script.AtRetrace(r, keyboard);
    codes.push_back(keyboard.Read());
  }
  return codes;
}

TEST(KeyScript, SendsEachCodeAtItsRetraceAndThePlannedEscapes) {
  const std::vector<ScriptedKey> keys = {{2, 30}, {4, 158}};
  trace::KeyScript script(keys, 3);
  pc::KeyboardController keyboard;
  EXPECT_EQ(Feed(script, keyboard, 6), (std::vector<int>{0, 30, 1, 158, 1, 1}));
}

TEST(KeyScript, PressesEscapeAgainUntilTheFullKeyboardTakesIt) {
  std::vector<ScriptedKey> keys;
  for (int i = 0; i < 65; ++i) keys.push_back({1, 2});  // the data byte and 64 waiting
  trace::KeyScript script(keys, 1);
  pc::KeyboardController keyboard;
  script.AtRetrace(1, keyboard);  // the Escape does not fit
  EXPECT_EQ(keyboard.Read(), 2);
  script.AtRetrace(2, keyboard);  // now it does, behind the 64 waiting
  for (int i = 0; i < 64; ++i) ASSERT_EQ(keyboard.Read(), 2) << i;
  EXPECT_EQ(keyboard.Read(), pc::kEscapeScanCode);
}

}  // namespace
