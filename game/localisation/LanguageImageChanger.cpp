/*
 * Shows the current language's picture on an Image and scales the object to suit. Enabling,
 * starting and language changes all end in ApplyAllLanguageChanges, which draws the entry's
 * picture on demand if a drawing function is set, keeps it in the entry for later, and uses the
 * scale Awake recorded when the entry has none.
 */
#include "game/localisation/LanguageImageChanger.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

void LanguageImageChanger::Awake() {
    // A later recording would take a language's scale for the scene's.
    if (recorded_) return;
    if (!imageToChange) imageToChange = GetComponent<engine::ui::Image>();
    const engine::Vec3 scale = transform().localScale();
    initialImageScale = {scale.x, scale.y};
    recorded_ = true;
}

void LanguageImageChanger::OnEnable() {
    if (DataManager::Instance()) ApplyAllLanguageChanges();
}

void LanguageImageChanger::Start() { FollowLanguageChanges(*this); }

void LanguageImageChanger::ApplyAllLanguageChanges() {
    if (allLanguageImages.empty()) return;
    Awake();
    const int language =
        localisation::EntryFor(localisation::CurrentLanguageIndex(), allLanguageImages.size());
    AllLanguageImagesClass& entry = allLanguageImages[size_t(language)];
    // New flags start false and flags already set survive, so an entry is drawn at most once, even
    // if the drawing came back empty.
    drawn_.resize(allLanguageImages.size());
    if (drawPicture && !drawn_[size_t(language)]) {
        entry.CurrentLangageImage = drawPicture(language);
        drawn_[size_t(language)] = true;
    }
    if (engine::ui::Image* image = imageToChange.get()) image->sprite = entry.CurrentLangageImage;
    // The depth scale stays as it is: a flat UI rect has no use for it, and 0 would make it singular.
    const float z = transform().localScale().z;
    if (entry.ImageSize != 0)
        transform().SetLocalScale({entry.ImageSize, entry.ImageSize, z});
    else
        transform().SetLocalScale({initialImageScale.x, initialImageScale.y, z});
}

}  // namespace tapway
