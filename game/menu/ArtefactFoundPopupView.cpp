#include "game/menu/ArtefactFoundPopupView.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/menu/ArtefactPicture.h"

namespace tapway {

using namespace engine::ui;
using namespace widgets;

ArtefactFoundPopupView BuildArtefactFoundPopup(engine::Object& canvas) {
    ArtefactFoundPopupView view;
    // A strip on the bottom edge, below every screen's panel and buttons: it may outlast a lost run. The
    // picture leads, the texts follow it.
    engine::Object& window = AddBox(canvas, "ArtefactPopup", {0.5f, 0}, {0, 8}, {960, 176});
    window.AddComponent<CanvasGroup>().blocksRaycasts = false;
    AddPanel(window, SpriteShape::RoundedRect, colour::kPanel).raycastTarget = false;
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding = {20, 35, 0, 0};
    row.gap = 35;
    AddLayout(window, row);
    engine::Object& frame = Box(window, "ArtefactPopupImage", {150, 150});
    for (int i = 0; i < kArtefactPictures; ++i) {
        engine::Object& picture =
            BuildArtefactPicture(frame, "Artefact_" + std::to_string(i + 1), i, 150, true);
        picture.SetActive(false);
        view.pictures.emplace_back(picture);
    }
    Arrangement column;
    column.padding = {0, 0, 8, 0};
    column.align = 0;
    engine::Object& texts = Group(window, "Texts", column);
    ItemOf(texts).portrait.weight = 1;
    // One status and one name show at a time, each in its own row; a name's box runs a little over its
    // row's edges.
    engine::Object& statusRow = Box(texts, "Status", {720, 48});
    const char* statusKeys[] = {"menu.artefact_new", "menu.artefact_found_before"};
    for (int k = 0; k < 2; ++k) {
        Text& status = Label(statusRow, k == 0 ? "NewlyFound" : "FoundBefore", {720, 48}, statusKeys[k], 36,
                             k == 0 ? colour::kGreen : colour::kSoft, true);
        engine::Object& holder = HolderOf(status);
        holder.SetActive(false);
        view.status[size_t(k)] = holder;
    }
    engine::Object& nameRow = Box(texts, "Name", {720, 60});
    for (int i = 0; i < kArtefactPictures; ++i) {
        Text& name = Label(nameRow, "ArtefactName_" + std::to_string(i + 1), {720, 62}, ArtefactNameKey(i),
                           48, colour::kGold, true);
        engine::Object& holder = HolderOf(name);
        holder.SetActive(false);
        view.names.emplace_back(holder);
    }
    Gap(texts, 2);
    Label(texts, "Hint", {720, 48}, "menu.artefact_popup_hint", 36, colour::kSoft);
    ApplyLayout(window);
    window.SetActive(false);
    view.window = window;
    view.pictureFrame = frame;
    return view;
}

}  // namespace tapway
