#include "os/stop_signals.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace os {
namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t count = 0;

// What the handler needs when it ends the program, kept where it can read it without locks:
// fixed buffers, switched on and off by a flag that is set only once they are filled.
constexpr std::size_t kLongest = 4096;
char at_once_message[kLongest];
std::size_t at_once_length = 0;
char half_made[kLongest];
volatile std::sig_atomic_t at_once = 0;
volatile std::sig_atomic_t half_made_set = 0;
termios terminal_settings{};
int terminal_fd = -1;
volatile std::sig_atomic_t terminal_set = 0;

[[noreturn]] void EndNow(int signal) {
  if (terminal_set != 0) tcsetattr(terminal_fd, TCSANOW, &terminal_settings);
  if (half_made_set != 0) unlink(half_made);
  const ssize_t written = write(STDERR_FILENO, at_once_message, at_once_length);
  static_cast<void>(written);
  _exit(128 + signal);
}

extern "C" void OnStopSignal(int signal) {
  if (caught == 0) caught = signal;
  count = count + 1;
  if (at_once != 0) EndNow(signal);
}

void Copy(char* to, const char* from, std::size_t& length) {
  length = std::min(std::strlen(from), kLongest - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

void Install(int flags) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  Install(SA_RESTART | SA_RESETHAND);
  std::signal(SIGXFSZ, SIG_IGN);
}

int CaughtStopSignal() {
  return caught;
}

void StopAtOnce(const char* message) {
  at_once = 0;
  if (message == nullptr) return;
  Copy(at_once_message, message, at_once_length);
  if (at_once_length < kLongest - 1) at_once_message[at_once_length++] = '\n';
  at_once = 1;
  if (caught != 0) EndNow(caught);
}

void SetTerminalToRestore(int fd, const termios* settings) {
  terminal_set = 0;
  if (settings == nullptr) return;
  terminal_settings = *settings;
  terminal_fd = fd;
  terminal_set = 1;
}

void SetHalfMadeFile(const char* path) {
  half_made_set = 0;
  if (path == nullptr) return;
  std::size_t length = 0;
  Copy(half_made, path, length);
  half_made_set = 1;
}

void CountFurtherStopSignals() {
  Install(SA_RESTART);
}

int StopSignalCount() {
  return count;
}

}  // namespace os
