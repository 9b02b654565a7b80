#include "os/distinct_files.h"

#include <sys/stat.h>

#include <filesystem>

namespace pc {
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
  id.path = (ec ? absolute.lexically_normal() : full).string();
  return id;
}

std::string Named(const NamedFile& f) {
  return f.option + " " + f.path;
}

}  // namespace

bool CheckDistinctFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        std::string& error) {
  std::vector<Identity> seen;
  for (const NamedFile& out : outputs) {
    const Identity id = Identify(out.path);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (id.SameAs(Identify(inputs[i].path))) {
        error = Named(out) + " would overwrite the input " + inputs[i].path;
        return false;
      }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
      if (id.SameAs(seen[i])) {
        error = Named(outputs[i]) + " and " + Named(out) + " are the same file";
        return false;
      }
    }
    seen.push_back(id);
  }
  return true;
}

}  // namespace pc
