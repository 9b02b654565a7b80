#include "dos/trace.h"

#include <array>
#include <cstddef>

#include "dos/dos_files.h"
#include "dos/key_list.h"
#include "dos/real_mode.h"
#include "pc/keyboard.h"

namespace dos::trace {
namespace {

constexpr std::uint32_t kHeadlessEscapeRetrace = 6200;
constexpr std::uint16_t kTail = 0x80;  // the command tail's length byte in the PSP

struct OplWrite {
  std::uint32_t tick;
  std::uint8_t reg;
  std::uint8_t value;
};

// Written by the timer routine, read by the main flow; sized for seconds without a retrace.
constexpr std::size_t kOplRing = 2048;
constexpr std::size_t kText = 4096;

// The large buffers lie beyond the first 64 KiB and are reached through a register.
struct Buffers {
  std::array<OplWrite, kOplRing> opl{};
  std::array<char, kText + 64> trace_text{};
  std::array<char, kText + 64> opl_text{};
  std::array<char, kText + 64> times_text{};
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
KeyList keys;
std::size_t next_key = 0;
pc::KeyboardController keyboard;
std::array<std::uint32_t, 256> crc_table{};
std::uint32_t retraces = 0;
bool in_retrace = true;  // so that a first poll inside a retrace does not count as its start
bool line_pending = false;
Output trace_file;
Output opl_file;
Output times_file;
volatile std::uint32_t ticks = 0;
volatile bool in_tick = false;
std::uint8_t opl_address = 0;
volatile std::size_t opl_written = 0;  // by the timer routine and the main flow
std::size_t opl_logged = 0;            // by the main flow
bool opl_lost = false;

std::uint8_t PortIn(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void PortOut(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// zlib's CRC-32: reflected polynomial EDB88320h, all ones in and out.
void BuildCrcTable() {
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crc_table[n] = c;
  }
}

std::uint32_t Crc(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = crc_table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t DacCrc() {
  std::array<std::uint8_t, 768> dac;
  PortOut(pc::kDacReadIndexPort, 0);
  for (std::uint8_t& component : dac) component = PortIn(pc::kDacDataPort);
  return Crc(dac.data(), dac.size());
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

void PutDecimal(Output& out, std::uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) Put(out, digits[--n]);
}

void PutHex(Output& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    Put(out, "0123456789abcdef"[(value >> shift) & 15]);
}

void EndLine(Output& out) {
  Put(out, '\n');
  if (out.size >= kText) Flush(out);
}

void LogOplWrites() {
  const std::size_t written = opl_written;
  if (written - opl_logged > kOplRing) opl_lost = true;
  for (; opl_logged < written; ++opl_logged) {
    const OplWrite& w = buffers->opl[opl_logged % kOplRing];
    PutDecimal(opl_file, w.tick);
    Put(opl_file, ' ');
    PutHex(opl_file, w.reg, 2);
    Put(opl_file, ' ');
    PutHex(opl_file, w.value, 2);
    EndLine(opl_file);
  }
}

void RetraceCaught() {
  ++retraces;
  for (; next_key < keys.size && keys.keys[next_key].retrace <= retraces; ++next_key)
    if (keys.keys[next_key].retrace == retraces) keyboard.Send(keys.keys[next_key].code);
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
  const std::uint32_t screen_crc = Crc(m.Screen().data(), 64000);
  const std::uint32_t dac_crc = DacCrc();
  PutDecimal(trace_file, retraces);
  Put(trace_file, ' ');
  PutDecimal(trace_file, code);
  Put(trace_file, ' ');
  PutHex(trace_file, screen_crc, 8);
  Put(trace_file, ' ');
  PutHex(trace_file, dac_crc, 8);
  EndLine(trace_file);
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

bool IsTimingSwitch(const char* word, std::size_t size) {
  return size == 2 && word[0] == '/' && (word[1] == 'T' || word[1] == 't');
}

// The command tail: "/K:LIST" and "/T", in either order, each at most once, spaces between.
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
      valid = ParseKeyList(word + 3, word_size - 3, kHeadlessEscapeRetrace, keys);
    } else {
      valid = false;
    }
    if (!valid) break;
    at = end;
  }
  if (valid && !keyed) ParseKeyList(tail.data(), 0, kHeadlessEscapeRetrace, keys);
  if (!valid)
    Fail("VESNATR: usage: VESNATR [/T] [/K:LIST], LIST of CODE@N (CODE 0-255, esc or esc-up)\r\n");
}

void Open(Output& out, const char* name, char* text) {
  out.text = text;
  out.handle = CreateFile(name);
  if (out.handle < 0) Fail("VESNATR: TRACE.TXT, OPL.TXT and TIMES.TXT cannot be created here\r\n");
}

}  // namespace

void Start() {
  void* place = &far_buffers;
  asm("" : "+r"(place));
  buffers = static_cast<Buffers*>(place);
  ReadArguments();
  Open(times_file, "TIMES.TXT", buffers->times_text.data());
  if (timing_only) return;
  BuildCrcTable();
  Open(trace_file, "TRACE.TXT", buffers->trace_text.data());
  Open(opl_file, "OPL.TXT", buffers->opl_text.data());
}

std::uint8_t AfterIn(pc::Machine& m, std::uint16_t port, std::uint8_t value) {
  if (port == pc::kInputStatusPort) {
    const bool retrace = (value & pc::kVerticalRetraceBit) != 0;
    if (retrace && !in_retrace) RetraceCaught();
    in_retrace = retrace;
    return value;
  }
  if (port == pc::kKeyboardDataPort) {
    const std::uint8_t code = keyboard.Read();
    if (line_pending) WriteTraceLine(m, code);
    return code;
  }
  return value;
}

void AfterOut(std::uint16_t port, std::uint8_t value) {
  if (timing_only) return;
  if (port == pc::kOplAddressPort) opl_address = value;
  if (port != pc::kOplDataPort) return;
  const std::size_t at = opl_written;
  buffers->opl[at % kOplRing] = {in_tick ? ticks : 0, opl_address, value};
  opl_written = at + 1;
}

void TickStarts() {
  ticks = ticks + 1;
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
  if (opl_lost) PrintText("VESNATR: register writes were lost: OPL.TXT is incomplete\r\n");
  const bool failed = trace_file.failed || opl_file.failed || times_file.failed;
  if (failed) PrintText("VESNATR: a file could not be written\r\n");
  return opl_lost || failed ? 1 : code;
}

}  // namespace dos::trace
