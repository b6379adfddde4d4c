// The real gameplay scene, headless, in each language: every localised label of every screen follows a
// language change at once, and no label is left in another language or blank.
#include <gtest/gtest.h>

#include <regex>

#include "engine/text/Bidi.h"
#include "engine/text/Utf8.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

using engine::text::ToVisual;

// Letters of any script (digits, signs and spaces aside).
bool HasLetters(const std::string& text) {
    for (char32_t c : engine::text::DecodeUtf8(text))
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0x0600) {
            const bool digit = (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
            if (!digit) return true;
        }
    return false;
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
    // Every localised label on show shows its entry for `language`, built from its own words and value.
    // (One on a hidden screen has not started yet; it applies the language when it is shown.)
    void ExpectEveryLabelIn(int language) {
        const auto labels = engine::FindObjectsOfType<LanguageChangerText>(false);
        ASSERT_GE(labels.size(), 10u) << "the bar and the failed screen";
        for (LanguageChangerText* label : labels) {
            const auto& entry = label->allLanguageStrings[size_t(language)];
            const std::string expected =
                localisation::BuildLocalText(language, entry.CurrentWordStrings, entry.InsertValueAfterString,
                                             label->valueString)
                    .text;
            EXPECT_EQ(label->phraseText->text, expected) << label->key << " in language " << language;
            EXPECT_FALSE(label->phraseText->text.empty()) << label->key;
            EXPECT_EQ(label->phraseText->font, localisation::LanguageFonts(language)) << label->key;
        }
        // A label without a LanguageChangerText would keep the language it was built in.
        for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>(true))
            if (!text->GetComponent<LanguageChangerText>())
                EXPECT_FALSE(HasLetters(text->text))
                    << text->gameObject().name() << ": \"" << text->text << "\"";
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
    EXPECT_GT(bar.currentWorldText->phraseTextTransform->anchoredPosition.x, 0)
        << "the world reads first: right";
    EXPECT_LT(bar.currentChapterText->phraseTextTransform->anchoredPosition.x, 0);
    ExpectEveryLabelIn(1);
}

TEST_F(LocalisedScene, ALanguageChangeRelabelsEveryScreenAtOnce) {
    LoadIn(0);
    Lose();
    ExpectEveryLabelIn(0);
    LevelProgressStatsUIScript& bar = *world.manager().levelProgressStatsScript;
    const float worldX = bar.currentWorldText->phraseTextTransform->anchoredPosition.x;
    for (int language : {2, 3, 1, 0}) {
        // What a selector does: the record's index, then the scene's broadcast.
        world.store().CurrentGlobalData.LanguageIndex = language;
        ASSERT_NE(LanguageSubscriptionHolder::Instance(), nullptr);
        LanguageSubscriptionHolder::Instance()->InvokeSelectorsToSync();
        ExpectEveryLabelIn(language);
        ExpectHiddenScreenShownIn(language);
        const bool rtl = language == 1 || language == 2;
        EXPECT_FLOAT_EQ(bar.currentWorldText->phraseTextTransform->anchoredPosition.x,
                        rtl ? -worldX : worldX);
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

}  // namespace
}  // namespace tapway::scenario
