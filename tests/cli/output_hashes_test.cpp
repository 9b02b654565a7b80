// Everything the programs record, held to the bytes: the trace, OPL log, WAV and VGM of the
// Escape-held run and of the default run, and radplay's recordings of one module and of the
// shelf's tunes. Speed work must leave every byte as it was. When an output changes on purpose,
// write the new hashes with
//   VESNA_WRITE_OUTPUT_HASHES=1 build/test/tests/cli/test_output_hashes
// and commit tests/fixtures/output_hashes.txt with the change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(VESNA_SOURCE_DIR) / "tests/fixtures/output_hashes.txt";

struct Recording {
  const char* name;
  const char* program;
  const char* arguments;  // before the output options
};

const Recording kRecordings[] = {
    {"escape-held", VESNA_PROGRAM, "--headless --keys esc@1"},
    {"default", VESNA_PROGRAM, "--headless"},
    {"radplay-effects", RADPLAY_PROGRAM,
     "--headless '" VESNA_SOURCE_DIR "/tests/fixtures/music/effects.rad'"},
    {"radplay-elise", RADPLAY_PROGRAM, "--headless '" VESNA_SOURCE_DIR "/data/shelf/elise.rad'"},
    {"radplay-greensleeves", RADPLAY_PROGRAM,
     "--headless '" VESNA_SOURCE_DIR "/data/shelf/greensleeves.rad'"},
    {"radplay-mimosa", RADPLAY_PROGRAM, "--headless '" VESNA_SOURCE_DIR "/data/shelf/mimosa.rad'"},
    {"radplay-morning", RADPLAY_PROGRAM,
     "--headless '" VESNA_SOURCE_DIR "/data/shelf/morning.rad'"},
    {"radplay-spring", RADPLAY_PROGRAM, "--headless '" VESNA_SOURCE_DIR "/data/shelf/spring.rad'"},
};

std::string Sha256(const fs::path& file) {
  const std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char digest[65] = {};
  const bool read = std::fscanf(pipe, "%64s", digest) == 1;
  pclose(pipe);
  return read ? digest : "";
}

// "NAME.OUTPUT" -> SHA-256 of every output of every recording.
std::map<std::string, std::string> Record(const fs::path& dir) {
  std::map<std::string, std::string> hashes;
  for (const Recording& r : kRecordings) {
    const std::string prefix = (dir / r.name).string();
    const bool traced = std::string(r.program) == VESNA_PROGRAM;
    const std::string command = std::string("'") + r.program + "' " + r.arguments +
                                (traced ? " --trace '" + prefix + ".trace'" : "") + " --opl-log '" +
                                prefix + ".opl' --wav '" + prefix + ".wav' --vgm '" + prefix +
                                ".vgm' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    for (const char* output : {"trace", "opl", "wav", "vgm"}) {
      if (!traced && std::string(output) == "trace") continue;
      hashes[std::string(r.name) + "." + output] = Sha256(prefix + "." + output);
    }
  }
  return hashes;
}

std::map<std::string, std::string> ReadFixture() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(kFixture);
  std::string digest;
  std::string name;
  while (in >> digest >> name) hashes[name] = digest;
  return hashes;
}

void WriteFixture(const std::map<std::string, std::string>& hashes) {
  std::ofstream out(kFixture);
  for (const auto& [name, digest] : hashes) out << digest << "  " << name << "\n";
}

TEST(OutputHashes, EveryRecordingIsByteForByteAsBefore) {
  const fs::path dir = fs::temp_directory_path() / ("vesna-hashes-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const auto recorded = Record(dir);
  fs::remove_all(dir);
  if (std::getenv("VESNA_WRITE_OUTPUT_HASHES") != nullptr) {
    WriteFixture(recorded);
    GTEST_SKIP() << "wrote " << kFixture;
  }
  const auto expected = ReadFixture();
  ASSERT_FALSE(expected.empty()) << kFixture << " is missing";
  for (const auto& [name, digest] : recorded)
    EXPECT_EQ(digest, expected.count(name) ? expected.at(name) : "(none)")
        << name << " changed; if on purpose, regenerate: see the top of " << __FILE__;
  EXPECT_EQ(recorded.size(), expected.size());
}

}  // namespace
