#include "trace/key_script.h"

namespace trace {

EscapePlan PlanEscapes(std::span<const ScriptedKey> keys, std::uint64_t escape_at) {
  EscapePlan plan;
  if (escape_at == 0) return plan;
  bool has_escape = false;
  for (const ScriptedKey& key : keys) has_escape = has_escape || key.code == pc::kEscapeScanCode;
  if (!has_escape) plan.at[plan.size++] = escape_at;
  const std::uint64_t after_script = keys.empty() ? 0 : keys.back().retrace + 1;
  const std::uint64_t last = escape_at > after_script ? escape_at : after_script;
  if (plan.size == 0 || plan.at[plan.size - 1] != last) plan.at[plan.size++] = last;
  return plan;
}

}  // namespace trace
