/*
 * Builds the menu's two popups on a common pattern: a full-screen root with a backdrop, an opaque
 * panel of stacked rows, and a row of two buttons at its foot. A script component on each root
 * receives the buttons, and the manager receives the root. PopupPanel makes the empty panel, and
 * each builder adds its rows before applying the layout.
 */
#include "game/menu/OptionsPopupsView.h"

#include "engine/ui/Layout.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/menu/OptionsPopups.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

// Popups hide the page under them completely.
constexpr Vec4 kPopupPanel{colour::kPanel.x, colour::kPanel.y, colour::kPanel.z, 1};

// A popup's panel: its rows stack from `top` down, the last row (its choice) kept `bottom` from the foot.
Object& PopupPanel(Object& root, Vec2 size, float top, float bottom, float gap) {
    Object& panel = Panel(root, "Panel", size, kPopupPanel);
    Arrangement column;
    column.padding = {0, 0, top, bottom};
    column.gap = gap;
    // The layout is only attached here. The caller applies it, since the rows do not exist yet.
    AddLayout(panel, column);
    return panel;
}

}  // namespace

void BuildResetPopup(Object& canvas, MainMenuManager& manager) {
    Object& root = Screen(canvas, "ResetGameDataPopup");
    Backdrop(root, colour::kDim);
    Object& panel = PopupPanel(root, {920, 760}, 70, 65, 20);
    Label(panel, "Title", {860, 120}, "menu.reset_title", 72, colour::kRose, true);
    Label(panel, "Body", {820, 220}, "menu.reset_body", 44, colour::kSoft);
    // Takes the height left over, which holds the choice at the foot. The rows use 510 and the
    // paddings 135 of the panel's 760, so 115 remains for the gaps and this.
    Spacer(panel);
    auto& popup = root.AddComponent<ResetGameDataPopup>();
    // Two buttons of 390 and the gap of 40 come to 820, the width of the body text above.
    Object& choice = ButtonRow(panel, "Choice", 170, 40);
    popup.declineButton = PointsBack(MakeButton(choice, "DeclineButton", {390, 170}, colour::kSlate,
                                                SpriteShape::ArrowLeft, "menu.reset_keep", 48));
    popup.confirmButton = MakeButton(choice, "ConfirmButton", {390, 170}, colour::kRose, SpriteShape::Retry,
                                     "menu.reset_confirm", 48);
    ApplyLayout(panel);
    // The root and not the panel, so that switching it also switches the backdrop.
    manager.resetDataPopupObject = root;
}

void BuildLegalTerms(Object& canvas, MainMenuManager& manager) {
    Object& root = Screen(canvas, "LegalTermsPanel");
    Backdrop(root, {0.03f, 0.04f, 0.09f, 0.9f});
    Object& panel = PopupPanel(root, {940, 1280}, 60, 110, 20);
    Label(panel, "Title", {880, 120}, "menu.legal_title", 72, colour::kGold, true);
    Label(panel, "Body", {820, 340}, "menu.legal_body", 44, colour::kSoft);
    auto& terms = root.AddComponent<LegalTermsPanelScript>();
    terms._privacyPolicyButton = MakeButton(panel, "PrivacyPolicyButton", {760, 150}, colour::kSlate,
                                            SpriteShape::Check, "menu.privacy_policy", 46);
    terms._termsOfServiceButton = MakeButton(panel, "TermsOfServiceButton", {760, 150}, colour::kSlate,
                                             SpriteShape::Check, "menu.terms_of_service", 46);
    // Here the rows take 940 and the paddings 170 of 1280, leaving 170 for the gaps and this
    // spacer. A longer body text has to come out of that.
    Spacer(panel);
    Object& choice = ButtonRow(panel, "Choice", 180, 40);
    terms.declineLegalTermsButton = MakeButton(choice, "DeclineButton", {390, 180}, colour::kRose,
                                               SpriteShape::Count, "menu.legal_decline", 52);
    terms.acceptLegalTermsButton = MakeButton(choice, "AcceptButton", {390, 180}, colour::kGreen,
                                              SpriteShape::Count, "menu.legal_accept", 52);
    // Set through the script's handle, so it must follow the assignment above.
    terms.acceptLegalTermsButton->takesFirstFocus = true;
    ApplyLayout(panel);
    manager.legalTermsCanvasObject = root;
}

}  // namespace tapway
