#include "os/distinct_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace os {
namespace {

struct Identity {
  bool exists = false;
  bool shareable = false;  // a character device: every write goes to the device, none is lost
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;  // for a file that does not exist yet

  bool SameAs(const Identity& other) const {
    if (exists != other.exists || shareable || other.shareable) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};

Identity Identify(const std::string& path) {
  Identity id;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.shareable = S_ISCHR(st.st_mode);
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::filesystem::path full = std::filesystem::weakly_canonical(absolute, ec);
  std::filesystem::path named = ec ? absolute.lexically_normal() : full;
  if (!named.has_filename()) named = named.parent_path();  // "dir/" is "dir"
  id.path = named.string();
  return id;
}

std::string Named(const NamedFile& f) {
  return f.option + " " + f.path;
}

// The file of `folder` that `file` would be, if the folder writes one of its name.
bool InFolder(const NamedFile& folder, const NamedFile& file) {
  if (folder.writes == nullptr || file.writes != nullptr) return false;
  const std::filesystem::path path(file.path);
  const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
  return folder.writes(path.filename().string()) && Identify(parent).SameAs(Identify(folder.path));
}

// Why writing `out` would destroy `other` (an input when `input`), or "".
std::string Clash(const NamedFile& out, const NamedFile& other, bool input) {
  const bool same = out.writes == nullptr && other.writes == nullptr &&
                    Identify(out.path).SameAs(Identify(other.path));
  if (!same && !InFolder(out, other) && !InFolder(other, out)) return "";
  if (input) return Named(out) + " would overwrite the input " + other.path;
  return Named(other) + " and " + Named(out) + (same ? " are the same file" : " write one file");
}

}  // namespace

bool IsFrameName(std::string_view name) {
  constexpr std::string_view kSuffix = ".png";
  if (name.size() < 6 + kSuffix.size() || !name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  // Six digits, more only without a leading zero (the retrace number, padded to six).
  return (name.size() == 6 || name[0] != '0') &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsStandardOutput(const std::string& path) {
  struct stat out {};
  struct stat file {};
  return fstat(STDOUT_FILENO, &out) == 0 && !S_ISCHR(out.st_mode) &&
         stat(path.c_str(), &file) == 0 && out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

bool CheckDistinctFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& error) {
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    for (const NamedFile& input : inputs)
      if (error = Clash(outputs[o], input, true); !error.empty()) return false;
    for (std::size_t before = 0; before < o; ++before)
      if (error = Clash(outputs[o], outputs[before], false); !error.empty()) return false;
  }
  return true;
}

}  // namespace os
