// SIGINT, SIGTERM and SIGHUP ask a run to stop at its next safe point, where every output is
// completed as far as it goes and the terminal is restored; the program then exits with 128 +
// the signal. A second signal of the same kind ends the program at once, unless the program
// has asked to count the further ones (to hurry a long completion along).
#pragma once

#include <termios.h>

namespace os {

// Installs the handlers; call before any library installs its own (SDL leaves them alone).
// SIGXFSZ is ignored as well: a write past the file-size limit (ulimit -f) then fails like any
// other, is reported, and its half-made file is removed, instead of the program being killed.
void CatchStopSignals();
// The first stop signal caught, 0 while none has come.
int CaughtStopSignal();

// While a program reads its inputs and writes whole files, nothing is under way that a stop
// could complete, and a wait may never end by itself (the open of a FIFO that has no writer
// goes on through a caught signal). In that phase a stop signal ends the program there and
// then: the file being written is removed, `message` (one line) goes to standard error and the
// exit status is 128 + the signal. A signal caught before the phase began ends it at once.
// nullptr ends the phase.
void StopAtOnce(const char* message);
// The terminal settings a stop in that phase puts back first (a program that reads keys one at
// a time has changed them): those of `fd`, copied now; nullptr: none.
void SetTerminalToRestore(int fd, const termios* settings);
// The file that a stop in that phase removes (a temporary one, being written); nullptr: none.
// Kept until the next call.
void SetHalfMadeFile(const char* path);

// From now on every stop signal is only counted, none ends the program.
void CountFurtherStopSignals();
// How many stop signals have come in all.
int StopSignalCount();

}  // namespace os
