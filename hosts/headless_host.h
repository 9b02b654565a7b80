// The headless host: the virtual clock runs as fast as the processor allows (the emulated PC
// never waits for it), the keys come from the script alone, and the run is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/record/recording.h"
#include "hosts/run_keys.h"
#include "hosts/run_options.h"
#include "pc/host.h"

namespace pc {

class HeadlessHost final : public Host {
 public:
  // The run's keys, and its outputs opened; false with a message when one cannot be opened.
  bool Open(const RunOptions& options, std::string& error);
  Recording& recording() { return recording_; }

  // At a retrace start: the script's keys, then the recorders; once the recording has stopped,
  // Escape until the intro has seen it.
  void RetraceCaught(Machine& m, std::uint64_t count) override;
  void KeyboardRead(Machine& m, std::uint8_t code) override;
  void OplWrite(const Instant& when, std::uint64_t tick, std::uint8_t reg,
                std::uint8_t value) override;
  void ConsoleWrite(std::string_view utf8) override;

 private:
  RunKeys keys_;
  Recording recording_;
};

}  // namespace pc
