// The real PC's machine compiled in the native build as well, so that its interface is held to
// the emulated one's without the DOS compiler.
#include "dos/machine.h"
