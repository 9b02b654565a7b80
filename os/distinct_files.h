// Outputs that are one file, or an output that is an input, are refused before a run starts:
// two writers would interleave in one file, and an output would destroy the input it names.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct NamedFile {
  std::string option;  // how the command line named it, e.g. "--wav"
  std::string path;
};

// False, with a message naming both, when two outputs are one file or an output is an input.
// Files that exist are compared by device and inode, others by their absolute path; character
// devices (/dev/null) may be named any number of times.
bool CheckDistinctFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& error);

}  // namespace pc
