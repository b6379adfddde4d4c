// Labels read as centred in every language: on the main menu and in a popup, the ink of each
// middle-aligned label sits in the middle of its box, whatever the script's fonts put above or below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "game/localisation/LocalTables.h"
#include "tests/scenarios/LayoutCheck.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

using engine::ui::Canvas;

// "path: off by N px" for each shown middle-aligned label below `root` whose ink is off its box's middle.
std::vector<std::string> OffCentre(Canvas& canvas, engine::Object& root, int* checked) {
    using namespace engine::ui;
    std::vector<std::string> out;
    const float ppu = canvas.ScaleFactor();
    UiService::Get()->Walk(canvas, [&](const UiNode& n) {
        if (n.alpha <= 0.01f) return false;
        engine::Object& o = *n.object;
        if (!IsBelow(o, root) && !IsBelow(root, o)) return false;
        auto* text = o.GetComponent<Text>();
        if (!IsBelow(o, root) || !text || !text->enabled() || text->text.empty() ||
            text->verticalAlign != engine::text::VerticalAlign::Middle || o.GetComponent<TextShadow>())
            return true;
        const Rect box = n.layout.CanvasRect();
        const Rect ink = InkOf(*text, box, ppu);
        if (ink.height() <= 0) return true;
        ++*checked;
        const float offPixels = (ink.center().y - box.center().y) * ppu;
        if (std::fabs(offPixels) > 1.5f)
            out.push_back(PathOf(o, root) + " '" + text->text + "': " + std::to_string(offPixels) + " px");
        return true;
    });
    return out;
}

class TextCentring : public ::testing::TestWithParam<int> {};

TEST_P(TextCentring, LabelInkSitsInTheMiddleOfItsBox) {
    MenuWorld world;
    world.store().CurrentGlobalData.LanguageIndex = GetParam();
    engine::Screen::SetSize(540, 960);
    world.LoadMenu();
    world.Frames(2);
    MainMenuManager& menu = world.menu();
    menu.legalTermsCanvasObject->SetActive(false);
    world.Frames(1);
    Canvas& canvas = *Canvas::RootOf(menu.allMenuPages[0]->gameObject());
    int checked = 0;
    std::vector<std::string> faults = OffCentre(canvas, canvas.gameObject(), &checked);
    engine::Object& reset = *menu.resetDataPopupObject;
    reset.SetActive(true);
    world.Frames(1);
    for (const std::string& f : OffCentre(canvas, reset, &checked)) faults.push_back("reset: " + f);
    EXPECT_GT(checked, 5) << "labels on the home page and the popup";
    std::string all;
    for (const std::string& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels off centre:\n" << all;
}

std::string LanguageName(const ::testing::TestParamInfo<int>& language) {
    return std::string(localisation::kLanguageCodes[size_t(language.param)]);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextCentring, ::testing::Range(0, localisation::kLanguageCount),
                         LanguageName);

}  // namespace
}  // namespace tapway::scenario
