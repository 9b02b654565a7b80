/*
 * Passes the machine's events to the script's keys and the recording, with the retrace as the
 * point where the run advances or ends.
 */
#include "hosts/headless_host.h"

#include "pc/machine.h"

namespace pc {

bool HeadlessHost::Open(const RunOptions& options, std::string& error) {
  // Only the recording's opening decides the result.
  keys_.Open(options.keys, options.escape_at);
  return recording_.Open(options, error);
}

void HeadlessHost::RetraceCaught(Machine& m, std::uint64_t count) {
  // Once stopped, this retrace reaches neither the script nor the recorders.
  if (recording_.CheckStop(m)) return RunKeys::EndRun(m.keyboard());
  keys_.AtRetrace(count, m.keyboard());
  recording_.Retrace(m, count);
}

void HeadlessHost::KeyboardRead(Machine&, std::uint8_t code) {
  recording_.KeyboardRead(code);
}

void HeadlessHost::OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                            std::uint8_t value) {
  recording_.OplWrite(when, tick, reg, value);
}

void HeadlessHost::ConsoleWrite(std::string_view utf8) {
  recording_.ConsoleWrite(utf8);
}

}  // namespace pc
