#include "characters/ik_pose.h"

namespace ik {

void pose(const eng::Handle<eng::Animator>&, bool, const LimbPoints&, const eng::Quat*) {}

}  // namespace ik
