#include "game/gameplay_ui/SaveUnreadableNotice.h"

#include "engine/core/Object.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/core/DataManager.h"
#include "game/localisation/Localise.h"

namespace tapway {
using namespace widgets;

void SaveUnreadableNotice::Update() {
    const DataManager* data = DataManager::Instance();
    const bool blocked = data && data->SavingBlocked();
    if (shown && shown->activeSelf() != blocked) shown->SetActive(blocked);
    if (!blocked || applied_ || !text) return;
    applied_ = true;
    Localise(*text, "save.unreadable");
    if (path) path->text = DataManager::SaveFilePath();
}

bool SaveUnreadableNotice::showing() const { return shown && shown->activeInHierarchy(); }

SaveUnreadableNotice& AddSaveUnreadableNotice(engine::Object& parent, engine::Vec2 position,
                                              engine::Vec2 size) {
    engine::Object& holder = Box(parent, "SaveUnreadableNotice", position, size);
    auto& notice = holder.AddComponent<SaveUnreadableNotice>();
    engine::Object& panel = Panel(holder, "Panel", {0, 0}, size, {0.35f, 0.08f, 0.1f, 0.94f});
    notice.text =
        Label(panel, "Text", {0, size.y * 0.17f}, {size.x - 30, size.y * 0.62f}, "", 30, colour::kWhite);
    notice.path =
        Label(panel, "Path", {0, -size.y * 0.34f}, {size.x - 30, size.y * 0.28f}, "", 26, colour::kSoft);
    notice.shown = panel;
    panel.SetActive(false);
    return notice;
}

}  // namespace tapway
