// What every reading of a command line shares: the options vesna and radplay both have, and the
// bookkeeping of sections and refusals.
#include "os/arguments.h"
#include "os/command_line.h"

namespace os {

void CommandLine::Section(const std::string& title) {
  section_ = title;
}

void CommandLine::Keep(const std::string& problem) {
  if (problem_.empty()) problem_ = problem;
}

void CommandLine::Path(const std::string& name, const std::string& value_name, std::string& path,
                       const char* help) {
  Value(name, value_name, help, [&path](const std::string& value) {
    path = value;
    return std::string();
  });
}

void CommandLine::HelpAndVersion(bool& help, bool& version) {
  Flag("-h,--help", help, "print this text and exit");
  Flag("--version", version, "print the version and exit");
}

void CommandLine::Volume(int& tenths) {
  Value("--volume", "DB",
        "the sound's volume, -40 to +6 dB (default 0), live and in the recordings; samples it "
        "drives past full scale are counted",
        [&tenths](const std::string& value) {
          return ParseDecibels(value, tenths)
                     ? std::string()
                     : "--volume: '" + value + "' is not a number of decibels from -40 to +6";
        });
}

void CommandLine::Recordings(std::string& wav, std::string& vgm, std::string& opl_log) {
  Path("--wav", "FILE", wav, "record the sound: 16-bit PCM mono at 49,716 Hz");
  Path("--vgm", "FILE", vgm,
       "record the register stream as VGM 1.51 (YM3812); VGM players loop it from where the "
       "tune first repeats");
  Path("--opl-log", "FILE", opl_log,
       "one line per OPL2 register write: TICK REGISTER VALUE (TICK 0: outside a timer tick)");
}

}  // namespace os
