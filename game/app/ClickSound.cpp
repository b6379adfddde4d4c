/*
 * Plays the click through the SoundManager, or nothing when none exists.
 */
#include "game/app/ClickSound.h"

#include "game/audio/SoundManager.h"

namespace tapway {

void PlayClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundManager::SoundType::ClickSound);
}

}  // namespace tapway
