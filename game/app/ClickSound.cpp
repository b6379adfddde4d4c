#include "game/app/ClickSound.h"

namespace tapway {
void PlayClickSound() {}
}  // namespace tapway
