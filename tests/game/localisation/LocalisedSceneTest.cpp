// The real gameplay scene, headless, in each language: every localised label of every screen follows a
// language change at once, and no label is left in another language or blank.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/text/Bidi.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/core/DataManager.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TextShadow.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageSelectorScript.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"
#include "game/localisation/LocalText.h"
#include "game/localisation/Localise.h"
#include "game/scenes/StartupScene.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

using engine::text::ToVisual;

// Letters of a script that only a localised text brings (Arabic, Farsi, Devanagari); digits aside.
bool HasNonLatinLetters(const std::string& text) {
    for (char32_t c : engine::text::DecodeUtf8(text)) {
        const bool digit =
            (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) || (c >= 0x0966 && c <= 0x096F);
        if (c >= 0x0600 && !digit) return true;
    }
    return false;
}

// The key whose text, in any language, a label shows (a value where the phrase takes one); empty when
// none. A plain label showing one was built in one language and would keep it through a change.
std::string TableTextShown(const std::string& shown, DataManager& store) {
    if (shown.empty()) return {};
    const int kept = store.CurrentGlobalData.LanguageIndex;
    std::string found;
    for (int language = 0; language < localisation::kLanguageCount && found.empty(); ++language) {
        store.CurrentGlobalData.LanguageIndex = language;
        for (const std::string& key : localisation::Table(language).keys) {
            const std::string& text = Tr(key);
            const size_t mark = text.find("{0}");
            // A phrase that is nothing but its value would match every label.
            const bool match = mark == std::string::npos
                                   ? shown == text
                                   : text.size() > 3 && shown.size() > text.size() - 3 &&
                                         shown.starts_with(text.substr(0, mark)) &&
                                         shown.ends_with(text.substr(mark + 3));
            if (match) {
                found = key;
                break;
            }
        }
    }
    store.CurrentGlobalData.LanguageIndex = kept;
    return found;
}

// Where an object sits in the scene, for messages ("Canvas/GamePaused/Panel/Title/Text").
std::string PathOf(const engine::Object& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Every label of the scene, shown or hidden, that depends on the language follows it: it carries a
// LanguageChangerText (a selector's code and language-neutral texts such as names and numbers aside).
void ExpectNoFixedLanguageLabels(DataManager& store) {
    for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>(true)) {
        // A label's shadow copies its label's words every frame.
        if (text->GetComponent<LanguageChangerText>() || text->GetComponent<TextShadow>() ||
            text->gameObject().GetComponentInParent<LanguageSelectorScript>())
            continue;
        const std::string key = TableTextShown(text->text, store);
        EXPECT_TRUE(key.empty()) << PathOf(text->gameObject()) << " shows the text of \"" << key
                                 << "\" but does not follow the language (Localise it)";
        EXPECT_FALSE(HasNonLatinLetters(text->text))
            << PathOf(text->gameObject()) << ": \"" << text->text << "\"";
    }
}

// Every localised label on show reads its entry for `language`, built from its own words and value.
void ExpectShownLabelsIn(int language, size_t atLeast) {
    const auto labels = engine::FindObjectsOfType<LanguageChangerText>(false);
    ASSERT_GE(labels.size(), atLeast);
    for (LanguageChangerText* label : labels) {
        const auto& entry = label->allLanguageStrings[size_t(
            localisation::EntryFor(language, label->allLanguageStrings.size()))];
        const std::string expected =
            localisation::BuildLocalText(language, entry.CurrentWordStrings, entry.InsertValueAfterString,
                                         label->valueString)
                .text;
        EXPECT_EQ(label->phraseText->text, expected) << label->key << " in language " << language;
        EXPECT_FALSE(label->phraseText->text.empty()) << label->key;
        EXPECT_EQ(label->phraseText->font, localisation::LanguageFonts(language)) << label->key;
    }
}

struct LocalisedScene : ::testing::Test {
    ScreensWorld world{RoadBuilder(2.3f).Straight(4).Side(+1, 3).Straight(3).Finish()};

    void LoadIn(int language) {
        world.store().CurrentGlobalData.LanguageIndex = language;
        world.Load(1, 1, 3);
    }
    void Lose() {
        StartGameplayScreen& start = *engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
        world.Tap(start.tapToPlayButton->gameObject());
        ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5));
        world.player().transform().SetPosition(world.player().transform().position() +
                                               engine::Vec3(0, -2, 0));
        ASSERT_TRUE(world.RunUntil(
            [&] { return world.manager().levelFailedPopupScript->gameObject().activeSelf(); }, 3));
        world.Frames(1);  // the screen's labels start (and subscribe) in the frame after it shows
    }
    void ExpectEveryLabelIn(int language) {
        ExpectShownLabelsIn(language, 10);  // the bar and the failed screen
        ExpectNoFixedLanguageLabels(world.store());
    }
    // The pause screen, hidden during the change, reads in the new language once shown.
    void ExpectHiddenScreenShownIn(int language) {
        LanguageChangerText* title = nullptr;
        for (LanguageChangerText* label : engine::FindObjectsOfType<LanguageChangerText>(true))
            if (label->key == "pause.title") title = label;
        ASSERT_NE(title, nullptr);
        engine::Transform* screen = &title->transform();
        while (screen && screen->gameObject().activeSelf()) screen = screen->parent();
        ASSERT_NE(screen, nullptr) << "the pause screen is hidden";
        screen->gameObject().SetActive(true);
        const auto& entry = title->allLanguageStrings[size_t(language)];
        EXPECT_EQ(title->phraseText->text,
                  localisation::BuildLocalText(language, entry.CurrentWordStrings, 0, {}).text);
        screen->gameObject().SetActive(false);
    }
};

float CentreX(engine::ui::Text& text) {
    return engine::ui::RectOf(text.gameObject()).CanvasRect().center().x;
}

TEST_F(LocalisedScene, TheFailedScreenReadsInArabicWithTheBarMirrored) {
    LoadIn(1);
    Lose();
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    const auto* title = failed.gameObject().GetComponentInChildren<LanguageChangerText>(true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->phraseText->text, ToVisual("فشل المستوى"));
    const auto* retry = failed.retryButton->gameObject().GetComponentInChildren<LanguageChangerText>(true);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->phraseText->text, ToVisual("أعد المحاولة"));
    LevelProgressStatsUIScript& bar = *world.manager().levelProgressStatsScript;
    EXPECT_EQ(bar.worldText(), ToVisual("العالم 1"));
    EXPECT_EQ(bar.chapterText(), ToVisual("الفصل 1"));
    EXPECT_GT(CentreX(*bar.currentWorldTextComponent), CentreX(*bar.currentChapterTextComponent))
        << "the world reads first: right";
    ExpectEveryLabelIn(1);
}

TEST_F(LocalisedScene, ALanguageChangeRelabelsEveryScreenAtOnce) {
    LoadIn(0);
    Lose();
    ExpectEveryLabelIn(0);
    LevelProgressStatsUIScript& bar = *world.manager().levelProgressStatsScript;
    for (int language : {2, 3, 1, 0}) {
        // What a selector does: the record's index, then the scene's broadcast.
        world.store().CurrentGlobalData.LanguageIndex = language;
        ASSERT_NE(LanguageSubscriptionHolder::Instance(), nullptr);
        LanguageSubscriptionHolder::Instance()->InvokeSelectorsToSync();
        ExpectEveryLabelIn(language);
        ExpectHiddenScreenShownIn(language);
        const bool rtl = language == 1 || language == 2;
        world.Frames(1);  // the bar's row arranges for the direction
        EXPECT_EQ(CentreX(*bar.currentWorldTextComponent) > CentreX(*bar.currentChapterTextComponent), rtl)
            << "language " << language;
    }
    EXPECT_EQ(bar.worldText(), "WORLD 1");
}

TEST_F(LocalisedScene, HindiFromTheRecordShowsDevanagari) {
    LoadIn(3);
    Lose();
    LevelProgressStatsUIScript& bar = *world.manager().levelProgressStatsScript;
    EXPECT_EQ(bar.worldText(), "दुनिया 1");
    ExpectEveryLabelIn(3);
}

// Loads `scene` as a run does and runs its language button's action three times: every shown label reads
// the new language at once, every selector shows its code, and no label is left in one language.
void LoadAsARun(ScreensWorld& world, const std::string& scene) {
    CreateLastingManagers();
    world.Frames(1);
    world.engine().scenes().LoadScene(scene);
    world.Frames(2);
}

void ExpectLanguageButtonRelabels(ScreensWorld& world, const std::string& scene) {
    LoadAsARun(world, scene);
    ASSERT_NE(LanguageSubscriptionHolder::Instance(), nullptr) << scene << " needs a language broadcaster";
    const auto selectors = engine::FindObjectsOfType<LanguageSelectorScript>(true);
    ASSERT_FALSE(selectors.empty()) << scene << " has a language button";
    ExpectNoFixedLanguageLabels(world.store());
    for (int language : {1, 2, 0}) {
        // What the button runs: the options page that holds it may be hidden, and opening it is the menu's.
        selectors[0]->OnLanguageButton();
        ASSERT_EQ(world.store().CurrentGlobalData.LanguageIndex, language);
        ExpectShownLabelsIn(language, 10);
        for (LanguageSelectorScript* selector : selectors)
            EXPECT_EQ(selector->languageText->text, LanguageSelectorScript::LabelFor(language));
    }
    ExpectNoFixedLanguageLabels(world.store());
}

// The options page's language button changes every text of the main menu at once. (Skipped in a build
// without the menu.)
TEST(LocalisedMenu, TheLanguageButtonRelabelsTheWholeMenu) {
    ScreensWorld world{RoadBuilder(3.0f).Straight(6).Finish()};
    if (!world.engine().scenes().Has("MainMenu")) GTEST_SKIP() << "this build has no main menu";
    ExpectLanguageButtonRelabels(world, "MainMenu");
}

// A page of menu-like labels behind a hidden options page with the language row, names and numbers.
void BuildLanguagePage(bool withFixedLabel) {
    using namespace engine::ui;
    engine::CreateObject("LanguageSubscriptionHolder").AddComponent<LanguageSubscriptionHolder>();
    engine::Object& canvas = CreateCanvas("Menu").gameObject();
    const char* keys[] = {"menu.play",           "menu.options",   "menu.sound",       "menu.rate_us",
                          "menu.privacy_policy", "menu.locked",    "menu.world_hint",  "menu.world_name_1",
                          "characters.title",    "menu.artefacts", "menu.choose_level"};
    float y = 800;
    for (const char* key : keys) {
        engine::Object& box = AddBox(canvas, key, {0.5f, 0.5f}, {0, y -= 120}, {900, 100});
        Localise(AddLabel(box, "Text", "", 48), key);
    }
    Localise(AddLabel(AddBox(canvas, "World", {0.5f, 0.5f}, {0, -700}, {900, 100}), "Text", "", 48),
             "menu.world_title")
        .ApplyValueString("2");
    AddLabel(AddBox(canvas, "Name", {0.5f, 0.5f}, {0, -800}, {900, 100}), "Text", "KIRO", 48);
    AddLabel(AddBox(canvas, "Count", {0.5f, 0.5f}, {0, -900}, {900, 100}), "Text", "0/3", 48);
    if (withFixedLabel)
        AddLabel(AddBox(canvas, "Body", {0.5f, 0.5f}, {0, 900}, {900, 100}), "Text", Tr("menu.reset_body"),
                 48);
    engine::Object& options = AddBox(canvas, "OptionsPage", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& group = options.AddComponent<CanvasGroup>();
    group.alpha = 0, group.interactable = false;
    AddLanguageSelector(AddBox(options, "LanguageSelectorSlot", {0.5f, 0.5f}, {0, -500}, {780, 160}));
}

TEST(LocalisedMenu, ThePageCheckFollowsAButtonOnAHiddenPage) {
    ScreensWorld world{RoadBuilder(3.0f).Straight(6).Finish()};
    world.engine().scenes().Register("LanguagePage", [] { BuildLanguagePage(false); });
    ExpectLanguageButtonRelabels(world, "LanguagePage");
}

// A label built once from a table text keeps its language: the check names it.
TEST(LocalisedMenu, ThePageCheckNamesALabelBuiltInOneLanguage) {
    static ScreensWorld* world = nullptr;
    ScreensWorld scoped{RoadBuilder(3.0f).Straight(6).Finish()};
    world = &scoped;
    world->engine().scenes().Register("LanguagePage", [] { BuildLanguagePage(true); });
    LoadAsARun(*world, "LanguagePage");
    EXPECT_NONFATAL_FAILURE(ExpectNoFixedLanguageLabels(world->store()),
                            "Menu/Body/Text shows the text of \"menu.reset_body\"");
    world = nullptr;
}

}  // namespace
}  // namespace tapway::scenario
