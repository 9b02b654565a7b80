#include "dos/trace.h"

#include <array>
#include <cstddef>

#include "dos/decimal.h"
#include "dos/dos_files.h"
#include "dos/port_io.h"
#include "dos/real_mode.h"
#include "pc/keyboard.h"
#include "trace/key_script.h"
#include "trace/lines.h"

namespace dos::trace {
namespace {

constexpr std::uint16_t kTail = 0x80;  // the command tail's length byte in the PSP

struct OplWrite {
  std::uint32_t tick;
  std::uint8_t reg;
  std::uint8_t value;
};

// Written by the timer routine, read by the main flow; sized for seconds without a retrace.
constexpr std::size_t kOplRing = 2048;
constexpr std::size_t kText = 4096;

// The most keys /K: takes.
constexpr std::size_t kKeys = 64;

// The large buffers lie beyond the first 64 KiB and are reached through a register.
struct Buffers {
  std::array<OplWrite, kOplRing> opl{};
  std::array<char, kText + 64> trace_text{};
  std::array<char, kText + 64> opl_text{};
  std::array<char, kText + 64> times_text{};
  std::array<char, kText + 64> keys_text{};
};
[[gnu::section(".far_state")]] Buffers far_buffers;

struct Output {
  int handle = -1;
  char* text = nullptr;
  std::size_t size = 0;
  bool failed = false;
};

Buffers* buffers;
bool timing_only = false;  // /T: only TIMES.TXT, at a cost of a few instructions a retrace
std::array<::trace::ScriptedKey, kKeys> keys{};
std::size_t key_count = 0;
bool in_time = false;  // /P: keys pressed at timer ticks, the codes read in KEYS.TXT
std::array<::trace::ScriptedKey, kKeys> timed_keys{};  // their `retrace` is the timer tick
std::size_t timed_key_count = 0;
std::size_t next_timed_key = 0;
std::uint8_t last_code = 0;
::trace::KeyScript script;
pc::KeyboardController keyboard;
std::uint32_t retraces = 0;
bool in_retrace = true;  // so that a first poll inside a retrace does not count as its start
bool line_pending = false;
Output trace_file;
Output opl_file;
Output times_file;
Output keys_file;
volatile std::uint32_t ticks = 0;
volatile bool in_tick = false;
volatile std::size_t opl_written = 0;  // by the timer routine and the main flow
std::size_t opl_logged = 0;            // by the main flow
bool opl_lost = false;

std::uint32_t DacCrc() {
  std::array<std::uint8_t, 768> dac;
  PortOut(pc::kDacReadIndexPort, 0);
  for (std::uint8_t& component : dac) component = PortIn(pc::kDacDataPort);
  return ::trace::DacCrc(dac);
}

void Flush(Output& out) {
  if (out.handle >= 0 && out.size > 0 && !WriteFile(out.handle, out.text, out.size))
    out.failed = true;
  out.size = 0;
}

void Close(Output& out) {
  Flush(out);
  if (out.handle >= 0) CloseFile(out.handle);
}

void Put(Output& out, char c) {
  out.text[out.size++] = c;
}

// TIMES.TXT's numbers: 32-bit ones, for speed (see dos/decimal.h).
void PutDecimal(Output& out, std::uint32_t value) {
  out.size = static_cast<std::size_t>(dos::PutDecimal(out.text + out.size, value) - out.text);
}

void EndLine(Output& out) {
  Put(out, '\n');
  if (out.size >= kText) Flush(out);
}

// A line made by one of the trace's line writers.
template <class Write, class... Values>
void PutLine(Output& out, Write write, Values... values) {
  ::trace::LineBuffer line;
  const std::size_t size = write(line, values...);
  for (std::size_t i = 0; i < size; ++i) Put(out, line[i]);
  if (out.size >= kText) Flush(out);
}

void LogOplWrites() {
  const std::size_t written = opl_written;
  if (written - opl_logged > kOplRing) opl_lost = true;
  for (; opl_logged < written; ++opl_logged) {
    const OplWrite& w = buffers->opl[opl_logged % kOplRing];
    PutLine(opl_file, ::trace::OplLogLine, std::uint64_t{w.tick}, w.reg, w.value);
  }
}

void RetraceCaught() {
  ++retraces;
  script.AtRetrace(retraces, keyboard);
  PutDecimal(times_file, retraces);
  Put(times_file, ' ');
  PutDecimal(times_file, ticks);
  EndLine(times_file);
  if (timing_only) return;
  line_pending = true;
  LogOplWrites();
}

// The screen and the DAC as the program leaves them for the retrace: a frame it shows at the
// retrace is copied after the retrace has begun, and before this read of the key.
void WriteTraceLine(pc::Machine& m, std::uint8_t code) {
  line_pending = false;
  PutLine(trace_file, ::trace::TraceLine, std::uint64_t{retraces}, code,
          ::trace::ScreenCrc(m.Screen()), DacCrc());
}

[[noreturn]] void Fail(const char* message) {
  PrintText(message);
  DosLeaveUnrealMode();
  asm volatile("int $0x21" : : "a"(std::uint16_t{0x4C02}) : "memory");
  __builtin_unreachable();
}

bool IsKeyList(const char* word, std::size_t size) {
  return size >= 3 && word[0] == '/' && (word[1] == 'K' || word[1] == 'k') && word[2] == ':';
}

bool IsTimedKeyList(const char* word, std::size_t size) {
  return size >= 3 && word[0] == '/' && (word[1] == 'P' || word[1] == 'p') && word[2] == ':';
}

bool IsTimingSwitch(const char* word, std::size_t size) {
  return size == 2 && word[0] == '/' && (word[1] == 'T' || word[1] == 't');
}

// Takes the keys of /K: while they fit.
bool TakeKey(const ::trace::ScriptedKey& key) {
  if (key_count == kKeys) return false;
  keys[key_count++] = key;
  return true;
}

bool TakeTimedKey(const ::trace::ScriptedKey& key) {
  if (timed_key_count == kKeys) return false;
  timed_keys[timed_key_count++] = key;
  return true;
}

// The command tail: "/K:LIST", "/P:LIST" and "/T", in any order, each at most once, spaces
// between.
void ReadArguments() {
  const std::uint16_t psp = PspSegment();
  const std::uint8_t length = PeekFar(psp, kTail);
  std::array<char, 128> tail{};
  std::size_t size = 0;
  for (std::uint16_t i = 0; i < length && i < 127; ++i)
    tail[size++] = static_cast<char>(PeekFar(psp, static_cast<std::uint16_t>(kTail + 1 + i)));
  bool keyed = false;
  bool valid = true;
  for (std::size_t at = 0; at < size;) {
    const char c = tail[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < size && tail[end] != ' ' && tail[end] != '\t' && tail[end] != '\r') ++end;
    const char* word = tail.data() + at;
    const std::size_t word_size = end - at;
    if (IsTimingSwitch(word, word_size) && !timing_only) {
      timing_only = true;
    } else if (IsKeyList(word, word_size) && !keyed) {
      keyed = true;
      std::span<const char> bad;
      valid =
          word_size == 3 || ::trace::ParseKeyList(std::span(word + 3, word_size - 3), TakeKey, bad);
    } else if (IsTimedKeyList(word, word_size) && !in_time) {
      in_time = true;
      std::span<const char> bad;
      valid = ::trace::ParseKeyList(std::span(word + 3, word_size - 3), TakeTimedKey, bad);
    } else {
      valid = false;
    }
    if (!valid) break;
    at = end;
  }
  if (!valid)
    Fail(
        "VESNATR: usage: VESNATR [/T] [/K:LIST] [/P:LIST], LIST of CODE@N (CODE 0-255, esc or "
        "esc-up; N the retrace for /K, the timer tick for /P)\r\n");
  ::trace::SortByRetrace(std::span(timed_keys).first(timed_key_count));
  const std::span<::trace::ScriptedKey> listed = std::span(keys).first(key_count);
  ::trace::SortByRetrace(listed);
  script = ::trace::KeyScript(listed, ::trace::kHeadlessEscapeRetrace);
}

void Open(Output& out, const char* name, char* text) {
  out.text = text;
  out.handle = CreateFile(name);
  if (out.handle < 0)
    Fail("VESNATR: TRACE.TXT, OPL.TXT, TIMES.TXT or KEYS.TXT cannot be created here\r\n");
}

}  // namespace

void Start() {
  void* place = &far_buffers;
  asm("" : "+r"(place));
  buffers = static_cast<Buffers*>(place);
  ReadArguments();
  Open(times_file, "TIMES.TXT", buffers->times_text.data());
  if (in_time) Open(keys_file, "KEYS.TXT", buffers->keys_text.data());
  if (timing_only) return;
  Open(trace_file, "TRACE.TXT", buffers->trace_text.data());
  Open(opl_file, "OPL.TXT", buffers->opl_text.data());
}

std::uint8_t AfterIn(pc::Machine&, std::uint16_t port, std::uint8_t value) {
  if (port == pc::kInputStatusPort) {
    const bool retrace = (value & pc::kVerticalRetraceBit) != 0;
    if (retrace && !in_retrace) RetraceCaught();
    in_retrace = retrace;
    return value;
  }
  if (port == pc::kKeyboardDataPort) return keyboard.Read();
  return value;
}

void KeyRead(pc::Machine& m, std::uint8_t code) {
  if (line_pending) WriteTraceLine(m, code);
  if (!in_time || code == last_code) return;
  last_code = code;
  PutDecimal(keys_file, retraces);
  Put(keys_file, ' ');
  PutDecimal(keys_file, code);
  EndLine(keys_file);
}

bool KeysInTime() {
  return in_time;
}

void OplWritten(std::uint8_t reg, std::uint8_t value) {
  if (timing_only) return;
  const std::size_t at = opl_written;
  buffers->opl[at % kOplRing] = {in_tick ? ticks : 0, reg, value};
  opl_written = at + 1;
}

// In the timer routine, as a keyboard's codes come at any time; the main flow reads them with
// interrupts disabled.
void TickStarts() {
  ticks = ticks + 1;
  for (; next_timed_key < timed_key_count && timed_keys[next_timed_key].retrace <= ticks;
       ++next_timed_key)
    keyboard.Send(timed_keys[next_timed_key].code);
  in_tick = true;
}

void TickEnds() {
  in_tick = false;
}

std::uint8_t Finish(std::uint8_t code) {
  LogOplWrites();
  Close(trace_file);
  Close(opl_file);
  Close(times_file);
  Close(keys_file);
  if (opl_lost) PrintText("VESNATR: register writes were lost: OPL.TXT is incomplete\r\n");
  const bool failed = trace_file.failed || opl_file.failed || times_file.failed || keys_file.failed;
  if (failed) PrintText("VESNATR: a file could not be written\r\n");
  return opl_lost || failed ? 1 : code;
}

}  // namespace dos::trace
