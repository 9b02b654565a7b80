// VESNATR.EXE: the real machine records what vesna --headless --trace and --opl-log record.
// Keys come from /K:LIST instead of the keyboard; at each retrace a poll catches, the next read
// of port 60h completes a trace line with the CRC-32s of the frame buffer and the DAC as they
// are then; every OPL2 register write the program makes is logged with the count of the timer
// routine's runs (also one the machine need not send, as the register holds its value).
// TRACE.TXT and OPL.TXT are written as the run goes and closed at the exit; TIMES.TXT gives,
// for each retrace caught, the timer routine's runs so far, "N TICKS", from which the time a
// frame takes follows. With /T only TIMES.TXT is written: a few instructions a retrace, so the
// run keeps the timing of VESNA.EXE. /P:LIST presses keys at timer ticks instead (CODE@TICK, as
// /K:LIST takes them), as a person at the keyboard would, and KEYS.TXT gives "N CODE" for each
// read of the keyboard whose code differs from the read before.
#pragma once

#include <cstdint>

#include "dos/machine.h"

namespace dos::trace {

// Reads the key list and creates the files; on a fault says why and ends the program.
void Start();
// What the program reads from `port`, given what the port gave.
std::uint8_t AfterIn(pc::Machine& m, std::uint16_t port, std::uint8_t value);
// The program has read `code` from the keyboard.
void KeyRead(pc::Machine& m, std::uint8_t code);
// Whether the keys come from /P:LIST, pressed at timer ticks as a person would press them.
bool KeysInTime();
// The program writes `value` to the OPL2's register `reg`.
void OplWritten(std::uint8_t reg, std::uint8_t value);
void TickStarts();
void TickEnds();
// Writes what is left; returns the exit code: `code`, or 1 when a record is incomplete.
std::uint8_t Finish(std::uint8_t code);

}  // namespace dos::trace
