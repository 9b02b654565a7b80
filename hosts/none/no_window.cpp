// A build without SDL has no window.
#include "hosts/window.h"

namespace pc {

std::unique_ptr<RealTimeHost> OpenWindowHost(const RunOptions&, const WindowOptions&,
                                             std::string& error, std::string&) {
  error = "this build has no window; use --headless to run without one";
  return nullptr;
}

bool ShowMessageBox(const std::string&, const std::string&) {
  return false;
}

}  // namespace pc
