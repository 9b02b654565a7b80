/*
 * Lists what a run will write, each path with its option's name.
 */
#include "hosts/run_options.h"

namespace pc {

std::vector<os::NamedFile> RunOptions::Outputs() const {
  std::vector<os::NamedFile> files;
  const os::NamedFile named[] = {{"--trace", trace_path},
                                 {"--opl-log", opl_log_path},
                                 {"--wav", wav_path},
                                 {"--vgm", vgm_path},
                                 {"--png-dir", png_dir, os::IsFrameName},
                                 {"--video", video_path}};
  // An empty path means the option is unset.
  for (const os::NamedFile& f : named)
    if (!f.path.empty()) files.push_back(f);
  // Screenshots are not filtered: two give two entries with the same name.
  for (const Screenshot& shot : screenshots) files.push_back({"--screenshot", shot.path});
  return files;
}

}  // namespace pc
