// The terminal radplay plays on: Escape from the keyboard, and a progress line that is only
// drawn when standard output is a terminal.
#pragma once

#include <termios.h>

#include <chrono>
#include <string>

namespace radplay {

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  enum class Key { kNone, kStop, kPause, kNext };
  // What the person typed since the last call: Escape stops, Space or P pauses and goes on,
  // N or Enter goes on to the next file (nothing when standard input is not a terminal). Keys
  // that send an escape sequence (arrows, function keys) and Alt+key are none of these.
  Key ReadKey();
  // Whether Escape has been read: play stops, the files after this one included.
  bool stopped() const { return stopped_; }
  void ShowProgress(const std::string& line);
  void EndProgress();

 private:
  enum class Input { kKey, kEscape, kSequence, kShift };  // where in a key's bytes the input is
  Key Take(unsigned char byte);

  Input input_ = Input::kKey;
  std::chrono::steady_clock::time_point escape_seen_{};
  bool stopped_ = false;
  bool raw_input_ = false;
  bool progress_shown_ = false;
  bool output_is_terminal_ = false;
  termios saved_{};
};

}  // namespace radplay
