// A build without SDL has no sound device: real-time hosts run silently.
#include "hosts/sound_device.h"

namespace pc {

std::unique_ptr<SoundDevice> OpenSoundDevice(int /*volume_tenths*/, std::string& warning) {
  warning = "this build has no sound device";
  return nullptr;
}

}  // namespace pc
