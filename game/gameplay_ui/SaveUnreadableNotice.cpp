/*
 * Checks each frame whether saving is blocked and shows or hides the panel to match, filling in
 * its texts once, the first time it is needed.
 */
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
    // Switches the panel only on a change.
    if (shown && shown->activeSelf() != blocked) shown->SetActive(blocked);
    // Without a text label nothing is marked as applied, so the fill is tried again next frame.
    if (!blocked || applied_ || !text) return;
    applied_ = true;
    Localise(*text, "save.unreadable");
    if (path) {
        // The folder and the file's name on lines of their own: a path has no spaces to wrap at.
        const std::string file = DataManager::SaveFilePath();
        // "/data/app/save.dat" becomes "/data/app/" above "save.dat"; a name without a slash stays
        // on one line.
        const size_t slash = file.rfind('/');
        path->text =
            slash == std::string::npos ? file : file.substr(0, slash + 1) + "\n" + file.substr(slash + 1);
    }
}

bool SaveUnreadableNotice::showing() const { return shown && shown->activeInHierarchy(); }

SaveUnreadableNotice& AddSaveUnreadableNotice(engine::Object& parent, engine::Vec2 position,
                                              engine::Vec2 size) {
    engine::Object& holder = Box(parent, "SaveUnreadableNotice", position, size);
    // The script sits on the holder, not on the panel it hides, so it stays active and its Update
    // can bring the panel back.
    auto& notice = holder.AddComponent<SaveUnreadableNotice>();
    engine::Object& panel = Panel(holder, "Panel", {0, 0}, size, {0.35f, 0.08f, 0.1f, 0.94f});
    notice.text =
        Label(panel, "Text", {0, size.y * 0.22f}, {size.x - 30, size.y * 0.5f}, "", 36, colour::kWhite);
    notice.path =
        Label(panel, "Path", {0, -size.y * 0.26f}, {size.x - 30, size.y * 0.44f}, "", 36, colour::kSoft);
    notice.shown = panel;
    panel.SetActive(false);
    return notice;
}

SaveUnreadableNotice& AddSaveUnreadableNotice(engine::Object& parent, engine::Vec2 size) {
    return AddSaveUnreadableNotice(parent, {0, 0}, size);
}

}  // namespace tapway
