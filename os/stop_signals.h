// SIGINT, SIGTERM and SIGHUP ask a run to stop at its next safe point, where every output is
// completed as far as it goes and the terminal is restored; the program then exits with 128 +
// the signal. A second signal of the same kind ends the program at once.
#pragma once

namespace pc {

// Installs the handlers; call before any library installs its own (SDL leaves them alone).
void CatchStopSignals();
// The first stop signal caught, 0 while none has come.
int CaughtStopSignal();

}  // namespace pc
