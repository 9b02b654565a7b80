// --dump-data: the data in use as files.
#pragma once

#include <string>
#include <vector>

#include "driver/intro.h"
#include "os/distinct_files.h"

namespace driver {

// Writes every item the build has into `dir` (created if missing): the picture, greeting text
// and tune in use, the built-in rest. False with a message naming the file on failure.
bool DumpData(const std::string& dir, const IntroData& in_use, std::string& error);
// The files DumpData may write into `dir`, for the check that no output overwrites an input.
std::vector<os::NamedFile> DumpOutputs(const std::string& dir);

}  // namespace driver
