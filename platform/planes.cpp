#include "platform/platform.h"

namespace platform {

void ClearPlane(Plane& plane) {
  plane.fill(0);
}

}  // namespace platform
