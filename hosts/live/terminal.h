// The terminal radplay plays on: the keys a player has, and a progress line that is only drawn
// when standard output is a terminal.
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

  enum class Key {
    kNone,
    kStop,          // Escape or Q
    kPause,         // Space or P
    kNext,          // N or Enter: the next file
    kLouder,        // + (or =)
    kQuieter,       // -
    kOrderBack,     // the left arrow: the previous entry of the order list
    kOrderForward,  // the right arrow: the next entry
    kMute,          // 1-9: that channel muted or heard again (muted_channel())
  };
  // What the person typed since the last call (nothing when standard input is not a terminal).
  // Keys that send other escape sequences (function keys, the other arrows) and Alt+key are
  // none of these.
  Key ReadKey();
  // The channel of the last kMute, from 0.
  int muted_channel() const { return muted_channel_; }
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
  int muted_channel_ = 0;
  bool raw_input_ = false;
  bool progress_shown_ = false;
  bool output_is_terminal_ = false;
  termios saved_{};
};

}  // namespace radplay
