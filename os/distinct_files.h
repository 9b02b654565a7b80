// Outputs that are one file, or an output that is an input, are refused before a run starts:
// two writers would interleave in one file, and an output would destroy the input it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

struct NamedFile {
  std::string option;  // how the command line named it, e.g. "--wav"
  std::string path;
  // For a folder the run writes files into: whether a file name is one of those it writes
  // there (nullptr: `path` is a file).
  bool (*writes)(std::string_view name) = nullptr;
};

// Whether `name` is one a folder of frames gets: the retrace's number padded to six digits,
// then .png.
bool IsFrameName(std::string_view name);

// Whether `path` is the program's own standard output, so that what the program prints there
// would land inside it. A terminal or another character device is not: writes to it are
// shown or dropped, never mixed into a file.
bool IsStandardOutput(const std::string& path);

// False, with a message naming both, when two outputs are one file or an output is an input.
// Files that exist are compared by device and inode, others by their absolute path; character
// devices (/dev/null) may be named any number of times. A file inside a folder of outputs is
// one of that folder's when the folder writes a file of its name.
bool CheckDistinctFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& error);

}  // namespace os
