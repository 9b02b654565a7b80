#include "hosts/live/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "os/stop_signals.h"

namespace radplay {

// Keys are read one at a time without echo, so Escape arrives without Enter.
Terminal::Terminal() : output_is_terminal_(isatty(STDOUT_FILENO) != 0) {
  if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  raw_input_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  if (raw_input_) os::SetTerminalToRestore(STDIN_FILENO, &saved_);
}

Terminal::~Terminal() {
  EndProgress();
  if (!raw_input_) return;
  os::SetTerminalToRestore(STDIN_FILENO, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

namespace {

// A terminal sends a key's escape sequence all at once, so an Escape byte with nothing after
// it for this long was the Escape key.
constexpr auto kSequenceGap = std::chrono::milliseconds(60);

// A key that sends one byte.
Terminal::Key Plain(unsigned char byte) {
  using Key = Terminal::Key;
  switch (byte) {
    case 'q':
    case 'Q':
      return Key::kStop;
    case 'n':
    case 'N':
    case '\n':
    case '\r':
      return Key::kNext;
    case ' ':
    case 'p':
    case 'P':
      return Key::kPause;
    case '+':
    case '=':  // + without Shift
      return Key::kLouder;
    case '-':
      return Key::kQuieter;
    default:
      return Key::kNone;
  }
}

// The last byte of ESC [ ... x or ESC O x: C and D are the right and left arrows.
Terminal::Key Arrow(unsigned char final_byte) {
  if (final_byte == 'C') return Terminal::Key::kOrderForward;
  if (final_byte == 'D') return Terminal::Key::kOrderBack;
  return Terminal::Key::kNone;
}

}  // namespace

Terminal::Key Terminal::ReadKey() {
  if (!raw_input_) return Key::kNone;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  while (poll(&fd, 1, 0) > 0) {
    unsigned char c = 0;
    if (read(STDIN_FILENO, &c, 1) != 1) break;
    if (const Key key = Take(c); key != Key::kNone) {
      stopped_ = stopped_ || key == Key::kStop;
      return key;
    }
  }
  if (input_ != Input::kEscape || std::chrono::steady_clock::now() - escape_seen_ < kSequenceGap)
    return Key::kNone;
  input_ = Input::kKey;
  stopped_ = true;
  return Key::kStop;
}

// Follows the bytes of keys: ESC [ ... final byte (CSI), ESC O x (SS3), ESC x (Alt+x). An
// Escape is known to stand alone once the next Escape comes, or nothing for a while.
Terminal::Key Terminal::Take(unsigned char byte) {
  constexpr unsigned char kEsc = 27;
  switch (input_) {
    case Input::kKey:
      if (byte == kEsc) {
        input_ = Input::kEscape;
        escape_seen_ = std::chrono::steady_clock::now();
        return Key::kNone;
      }
      if (byte >= '1' && byte <= '9') {
        muted_channel_ = byte - '1';
        return Key::kMute;
      }
      return Plain(byte);
    case Input::kEscape:
      if (byte == kEsc) {
        escape_seen_ = std::chrono::steady_clock::now();
        return Key::kStop;
      }
      input_ = byte == '[' ? Input::kSequence : byte == 'O' ? Input::kShift : Input::kKey;
      return Key::kNone;
    case Input::kSequence:
      if (byte < 0x40 || byte > 0x7E) return Key::kNone;
      input_ = Input::kKey;
      return Arrow(byte);
    case Input::kShift:
      input_ = Input::kKey;
      return Arrow(byte);
  }
  return Key::kNone;
}

void Terminal::ShowProgress(const std::string& line) {
  if (!output_is_terminal_) return;
  std::printf("\r%s\033[K", line.c_str());
  std::fflush(stdout);
  progress_shown_ = true;
}

void Terminal::EndProgress() {
  if (!progress_shown_) return;
  std::printf("\n");
  std::fflush(stdout);
  progress_shown_ = false;
}

}  // namespace radplay
