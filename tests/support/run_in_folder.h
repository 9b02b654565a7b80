// A program run by the tests: through the shell, in a folder of its own, with no standard input
// and its output and errors in files there, under a time limit.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

struct Ran {
  int status = -1;    // the exit status; -1 when the program did not exit
  long peak_kib = 0;  // the largest resident set of the program and what it started
};

// Runs `program args` in `dir` with `env` (VAR=value ...) set, standard output to `out` and
// standard error to err.txt, killed after `seconds`.
inline Ran RunInFolder(const std::filesystem::path& dir, const std::string& program,
                       const std::string& args, int seconds, const std::string& env = "",
                       const std::string& out = "out.txt") {
  const std::string command = "cd '" + dir.string() + "' && " + env + " timeout " +
                              std::to_string(seconds) + " '" + program + "' " + args +
                              " </dev/null >" + out + " 2>err.txt";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    _exit(127);
  }
  int raw = 0;
  rusage usage{};
  Ran ran;
  if (child < 0 || wait4(child, &raw, 0, &usage) != child) return ran;
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ran.peak_kib = usage.ru_maxrss;
  return ran;
}

}  // namespace test_support
