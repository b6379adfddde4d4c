#include "game/gameplay_ui/PopupPanel.h"

#include "engine/ui/Layout.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {

using namespace engine::ui;

engine::Object& DimmedPanel(engine::Object& screen, engine::Vec2 size, float lowered) {
    ItemOf(widgets::Backdrop(screen, colour::kDim).gameObject()).ignoreLayout = true;
    Arrangement column;
    // Room above twice the lowering keeps the panel's middle that far below the window's.
    column.padding = {0, 0, 2 * lowered, 0};
    AddLayout(screen, column);
    return widgets::Panel(screen, "Panel", size, colour::kPanel);
}

}  // namespace tapway
