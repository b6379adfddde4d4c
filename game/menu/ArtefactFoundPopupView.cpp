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
    // A strip on the bottom edge, below every screen's panel and buttons: it may outlast a lost run.
    engine::Object& window = AddBox(canvas, "ArtefactPopup", {0.5f, 0}, {0, 8}, {960, 176});
    window.AddComponent<CanvasGroup>().blocksRaycasts = false;
    AddPanel(window, SpriteShape::RoundedRect, colour::kPanel).raycastTarget = false;
    engine::Object& frame = Box(window, "ArtefactPopupImage", {-385, 0}, {150, 150});
    for (int i = 0; i < kArtefactPictures; ++i) {
        engine::Object& picture =
            BuildArtefactPicture(frame, "Artefact_" + std::to_string(i + 1), i, 150, true);
        picture.SetActive(false);
        view.pictures.emplace_back(picture);
    }
    const char* statusKeys[] = {"menu.artefact_new", "menu.artefact_found_before"};
    for (int k = 0; k < 2; ++k) {
        Text& status = Label(window, k == 0 ? "NewlyFound" : "FoundBefore", {85, 56}, {720, 48},
                             statusKeys[k], 36, k == 0 ? colour::kGreen : colour::kSoft, true);
        engine::Object& holder = status.gameObject().transform().parent()->gameObject();
        holder.SetActive(false);
        view.status[size_t(k)] = holder;
    }
    for (int i = 0; i < kArtefactPictures; ++i) {
        Text& name = Label(window, "ArtefactName_" + std::to_string(i + 1), {85, 2}, {720, 62},
                           ArtefactNameKey(i), 48, colour::kGold, true);
        engine::Object& holder = name.gameObject().transform().parent()->gameObject();
        holder.SetActive(false);
        view.names.emplace_back(holder);
    }
    Label(window, "Hint", {85, -54}, {720, 48}, "menu.artefact_popup_hint", 36, colour::kSoft);
    window.SetActive(false);
    view.window = window;
    view.pictureFrame = frame;
    return view;
}

}  // namespace tapway
