// The tunec program: exit status, messages on stderr, and the module file it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/files.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class TunecCommand : public ::testing::Test {
 protected:
  Outcome Tunec(const std::string& args) {
    const std::string command = std::string(TUNEC_PATH) + " " + args + " 2>" + err_;
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test_support::ReadText(err_)};
  }

  // Each test of each process has its own files: ctest runs them side by side.
  const std::string dir_ = ::testing::TempDir() +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid()) + "_";
  const std::string source_ = dir_ + "tunec_source.txt";
  const std::string module_ = dir_ + "tunec_module.rad";
  const std::string err_ = dir_ + "tunec_stderr.txt";
};

TEST_F(TunecCommand, WritesTheModuleOfAGoodSource) {
  Write(source_, "order 0\npattern 0\n00 A-4\n");
  std::remove(module_.c_str());
  const Outcome run = Tunec(source_ + " " + module_);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(test_support::ReadText(module_).substr(0, 16), "RAD by REALiTY!!");
}

TEST_F(TunecCommand, BadSourceFailsWithOneLinePerErrorAndWritesNothing) {
  Write(source_, "order 0\npattern 0\n00 A-9\n01 --- --- --- --- --- --- --- --- --- C-4\n");
  std::remove(module_.c_str());
  const Outcome run = Tunec(source_ + " " + module_);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, source_ + ":3: note 'A-9' is outside the range C#0 to C-8\n" + source_ +
                         ":4: cell 'C-4' is on channel 9, above 8\n");
  EXPECT_FALSE(std::ifstream(module_).good());
}

TEST_F(TunecCommand, UnreadableSourceAndWrongArgumentsAreReported) {
  const Outcome missing = Tunec(dir_ + "no_such_tune.txt " + module_);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tunec: " + dir_ + "no_such_tune.txt: cannot be read\n");
  const std::string folder = ::testing::TempDir();
  const Outcome directory = Tunec(folder + " " + module_);
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "tunec: " + folder + ": not a file\n");
  const Outcome usage = Tunec(source_);
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("usage: tunec SOURCE.txt OUT.rad"), std::string::npos);
}

}  // namespace
