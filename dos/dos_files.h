// Files through DOS: create, write, close; and the console for messages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// A handle, or -1 when the file cannot be created.
int CreateFile(const char* name);
// False unless every byte was written.
bool WriteFile(int handle, const void* bytes, std::size_t size);
void CloseFile(int handle);
// Writes text up to its terminating 0 to standard output.
void PrintText(const char* text);
// Writes text up to its terminating 0 to the console, which a redirection of the output leaves.
void PrintMessage(const char* text);

}  // namespace dos
