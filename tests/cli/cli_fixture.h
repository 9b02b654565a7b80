// What the command-line tests share: a scratch folder per test, a program run in it under a time
// limit, and the check of a refusal's one line.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/support/files.h"
#include "tests/support/run_in_folder.h"

namespace cli_test {

namespace fs = std::filesystem;

inline const fs::path kFixtures = VESNA_SOURCE_DIR "/tests/fixtures/music";

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

using test_support::ReadText;

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vesna-cli-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a program with no standard input, under a time limit.
  Result Run(const std::string& program, const std::string& args, const std::string& env = "",
             const std::string& out = "out.txt", int seconds = 120) {
    Result r;
    r.status = test_support::RunInFolder(dir_, program, args, seconds, env, out).status;
    r.out = ReadText(dir_ / "out.txt");
    r.err = ReadText(dir_ / "err.txt");
    return r;
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

struct Case {
  const char* args;
  int status;
  const char* message;  // part of the one line on stderr
};

inline void Expect(const Result& r, const Case& c) {
  EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << c.args << ": " << r.err;
}

}  // namespace cli_test
