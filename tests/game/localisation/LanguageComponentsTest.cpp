// Localised texts and pictures, the selectors and the scene's broadcaster, on a headless UI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/text/Bidi.h"
#include "engine/ui/Widgets.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageImageChanger.h"
#include "game/localisation/LanguageSelectorScript.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"
#include "game/localisation/LocalText.h"
#include "game/localisation/Localise.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace tapway {
namespace {

using engine::Vec2;
using engine::text::HorizontalAlign;
using engine::text::ToVisual;
using Entry = LanguageChangerText::AllLanguageStringsClass;

// Gives a test its own data directory, a DataManager and a canvas, and clears the localised texts
// before and after. The language is just an index in the store's record: 0 English, 1 Arabic, 2
// Farsi, 3 Hindi. A test sets that index, then has labels follow it by applying one directly, by
// broadcasting through a LanguageSubscriptionHolder or by pressing a selector. Components that
// subscribe do so when they start, so tests that broadcast run a frame first.
struct Localised : uitest::UiFixture {
    std::string dir;
    DataManager* store = nullptr;
    engine::Object* canvas = nullptr;

    Localised() {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tapway-localised-XXXXXX";
        dir = mkdtemp(pattern);
        // Set before the DataManager is created on the next line, so that the manager finds the
        // temporary directory in place from the start.
        DataManager::SetDataDirectory(dir);
        store = &engine.CreateObject("DataManager").AddComponent<DataManager>();
        canvas = &NewCanvas().gameObject();
        // Texts are cached outside the fixture, so they are dropped here and again in the
        // destructor; otherwise one test could read what another left behind.
        ResetLocalTexts();
    }
    ~Localised() override {
        ResetLocalTexts();
        DataManager::SetDataDirectory("");
        std::error_code ec;
        // The overload taking an error code reports a failed removal through ec. The throwing one
        // could raise an exception out of a destructor, which would end the whole test run.
        std::filesystem::remove_all(dir, ec);
    }
    // Writes the index and nothing more. Labels already built keep their text until they are
    // applied again or a broadcast reaches them.
    void SetLanguage(int index) { store->CurrentGlobalData.LanguageIndex = index; }
    int Language() const { return store->CurrentGlobalData.LanguageIndex; }

    // The position is the offset from the canvas centre, and tests read it back as
    // anchoredPosition. Every label gets a box of its own, so moving one leaves the others alone.
    engine::ui::Text& NewText(Vec2 position = {0, 0}, int fontSize = 40) {
        engine::Object& box = engine::ui::AddBox(*canvas, "Box", {0.5f, 0.5f}, position, {800, 100});
        engine::ui::Text& text = box.AddComponent<engine::ui::Text>();
        text.fontSize = fontSize;
        return text;
    }
    // A text whose entries are the given words, the same in every language slot.
    LanguageChangerText& Words(std::vector<std::string> words, int insertAt, size_t languages = 4) {
        LanguageChangerText& changer = NewText().gameObject().AddComponent<LanguageChangerText>();
        // Slot i is the entry for language index i. Passing 3 for languages leaves index 3 without
        // an entry, which is how the fallback to the first entry is tested.
        for (size_t i = 0; i < languages; ++i) {
            Entry e;
            e.languageType = LanguageChangerText::LanguageType(i);
            e.CurrentWordStrings = words;
            e.InsertValueAfterString = insertAt;
            changer.allLanguageStrings.push_back(e);
        }
        // Nothing has been applied yet: the caller has to call ApplyValueString or
        // ApplyAllLanguageChanges before Shown returns the phrase.
        return changer;
    }
    static const std::string& Shown(const LanguageChangerText& t) { return t.phraseText->text; }
    LanguageSubscriptionHolder& NewHolder() {
        return engine.CreateObject("LanguageSubscriptionHolder").AddComponent<LanguageSubscriptionHolder>();
    }
    LanguageSelectorScript& NewSelector() {
        engine::Object& o = engine::ui::AddBox(*canvas, "LanguageButton", {0.5f, 0.5f}, {0, 0}, {200, 120});
        engine::ui::AddPanel(o, engine::ui::SpriteShape::RoundedRect, {1, 1, 1, 1});
        o.AddComponent<engine::ui::Button>();
        engine::ui::AddLabel(o, "Label", "??", 40);
        return o.AddComponent<LanguageSelectorScript>();
    }
};

// The insert position counts the words that come before the value: 0 puts it in front, and the
// word count puts it at the end. Parts are joined by one space, so LEVEL, COMPLETE with "12" at 1
// gives "LEVEL 12 COMPLETE". An empty value brings no space with it, while a space inside the
// value is kept, which is why " +35" ends up two spaces from SCORE.
TEST_F(Localised, TheValueGoesAtItsWordPosition) {
    struct Case {
        std::vector<std::string> words;
        int insertAt;
        const char* value;
        const char* shown;
    } cases[] = {
        {{"Level"}, 1, "7", "Level 7"},
        {{"Level"}, 0, "7", "7 Level"},
        {{"Level"}, 1, "", "Level"},
        {{"Level"}, 0, "", "Level"},
        {{"LEVEL", "COMPLETE"}, 1, "12", "LEVEL 12 COMPLETE"},
        {{"SCORE"}, 1, " +35", "SCORE  +35"},
        {{"A", "B", "C"}, 3, "+999999999", "A B C +999999999"},
        {{"A", "B", "C"}, 0, "03/10", "03/10 A B C"},
    };
    for (const Case& c : cases) {
        LanguageChangerText& text = Words(c.words, c.insertAt);
        text.ApplyValueString(c.value);
        EXPECT_EQ(Shown(text), c.shown) << c.words[0] << " at " << c.insertAt;
    }
}

// The same Arabic words are put in every slot, so any difference comes from the language index
// alone. Arabic shapes the phrase and its value as one string; Farsi also changes 5 to its own
// digit and, as the value follows the last word, sets it in front of the shaped words. Both use a
// line spacing of -1, the other two 1.
TEST_F(Localised, OnlyArabicAndFarsiAreShapedRightToLeft) {
    const std::vector<std::string> arabic{"اكتمل", "المستوى"};
    struct Case {
        int language;
        std::string shown;
        float spacing;
    } cases[] = {
        {0, "اكتمل المستوى 5", 1},
        {1, ToVisual("اكتمل المستوى 5"), -1},
        {2, "۵ " + ToVisual("اكتمل المستوى"), -1},
        {3, "اكتمل المستوى 5", 1},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        LanguageChangerText& text = Words(arabic, 2);
        text.ApplyValueString("5");
        EXPECT_EQ(Shown(text), c.shown) << "language " << c.language;
        EXPECT_EQ(text.phraseText->lineSpacing, c.spacing) << "language " << c.language;
    }
    // Guards the rows above: if ToVisual returned its input unchanged, the expected Arabic text
    // would equal the English one and the test could not tell shaped from unshaped.
    EXPECT_NE(ToVisual("اكتمل المستوى"), "اكتمل المستوى") << "the shaping does change the letters";
}

// The value reading last is drawn first, one space apart from the words: directly against them it
// would look like part of the last word.
TEST_F(Localised, FarsiPutsAValueAfterTheLastWordInFront) {
    SetLanguage(2);
    LanguageChangerText& end = Words({"امتیاز"}, 1);
    end.ApplyValueString(" +35");
    // The value's own leading space stays at the far left, its digits become Farsi ones, and one
    // space is added between it and the word.
    EXPECT_EQ(Shown(end), " +۳۵ " + ToVisual("امتیاز"));
    LanguageChangerText& spaced = Words({"امتیاز"}, 1);
    spaced.ApplyValueString("7 ");
    EXPECT_EQ(Shown(spaced), "۷ " + ToVisual("امتیاز")) << "a value ending in a space gets no second one";
    // With words on both sides the value is not moved to the front. It joins the sentence in
    // reading order with its digit changed, and the whole string is then shaped together.
    LanguageChangerText& middle = Words({"فصل", "تمام", "شد"}, 1);
    middle.ApplyValueString("3");
    EXPECT_EQ(Shown(middle), ToVisual("فصل ۳ تمام شد"));
    LanguageChangerText& none = Words({"فصل"}, 1);
    none.ApplyValueString("");
    EXPECT_EQ(Shown(none), ToVisual("فصل"));
}

// Arabic overrides both place and size, Farsi the size alone, and the other two neither. The order
// matters: 3 straight after 2 must go from 52 back to 44, and the second visit to 1 and 0 shows
// that an override has not replaced the remembered original values.
TEST_F(Localised, OffsetAndSizeOfALanguageAreUndoneBySwitchingBack) {
    engine::ui::Text& label = NewText({30, 400}, 44);
    // Set before the changer is added, so Left is the alignment the label was built with.
    // Right-to-left languages turn it to Right, and the others must bring Left back.
    label.horizontalAlign = HorizontalAlign::Left;
    LanguageChangerText& text = label.gameObject().AddComponent<LanguageChangerText>();
    text.allLanguageStrings.resize(4);
    for (auto& e : text.allLanguageStrings) e.CurrentWordStrings = {"x"};
    // The offset replaces the built position and is not added to it: the label goes to (-200,
    // 380), not to (30 - 200, 400 + 380).
    text.allLanguageStrings[1].TextOffset = {-200, 380};
    text.allLanguageStrings[1].FontSize = 60;
    text.allLanguageStrings[2].FontSize = 52;
    auto& rect = *text.phraseTextTransform;
    for (int language : {1, 0, 2, 3, 1, 0}) {
        SetLanguage(language);
        text.ApplyAllLanguageChanges();
        const Vec2 place = language == 1 ? Vec2(-200, 380) : Vec2(30, 400);
        const int size = language == 1 ? 60 : language == 2 ? 52 : 44;
        EXPECT_EQ(rect.anchoredPosition, place) << "language " << language;
        EXPECT_EQ(label.fontSize, size) << "language " << language;
        const bool rtl = language == 1 || language == 2;
        EXPECT_EQ(label.horizontalAlign, rtl ? HorizontalAlign::Right : HorizontalAlign::Left) << language;
    }
}

TEST_F(Localised, AnIndexWithNoEntryUsesTheFirst) {
    LanguageChangerText& three = Words({"ONLY"}, 1, 3);
    // The first entry gets a word of its own; with "ONLY" in all three, the test could not show
    // which entry was used.
    three.allLanguageStrings[0].CurrentWordStrings = {"FIRST"};
    SetLanguage(3);
    three.ApplyAllLanguageChanges();
    EXPECT_EQ(Shown(three), "FIRST");
    SetLanguage(7);  // a record no load would leave, set by hand
    three.ApplyAllLanguageChanges();
    EXPECT_EQ(Shown(three), "FIRST");
    // The index is still 7 here, so the table lookup falls back to English just as the component
    // does.
    EXPECT_EQ(Tr("failed.retry"), "RETRY");

    LanguageChangerText& empty = NewText().gameObject().AddComponent<LanguageChangerText>();
    empty.phraseText->text = "as built";
    empty.ApplyValueString("5");
    EXPECT_EQ(Shown(empty), "as built") << "no entries: nothing changes";
}

TEST_F(Localised, TrFollowsTheRecordsLanguage) {
    EXPECT_EQ(Tr("failed.retry"), "RETRY");
    EXPECT_EQ(Tr("level.complete", "4"), "LEVEL 4 COMPLETE");
    SetLanguage(1);
    EXPECT_EQ(Tr("failed.retry"), ToVisual("أعد المحاولة"));
    SetLanguage(2);
    // The Farsi rule for a value after the last word holds for table texts too: "10" becomes Farsi
    // digits and stands before the shaped word.
    EXPECT_EQ(Tr("hud.chapter", "10"), "۱۰ " + ToVisual("فصل"));
    SetLanguage(3);
    EXPECT_EQ(Tr("failed.menu"), "मेन्यू");
    EXPECT_EQ(Tr("no.such.key"), "no.such.key") << "a missing key shows itself, never a blank";
}

// Labels that insert their value themselves take the phrase with its mark where the value shows.
TEST_F(Localised, TrKeepsTheValueMarkWhereTheValueShows) {
    struct Case {
        int language;
        const char* key;
        const char* value;
    } cases[] = {
        {0, "menu.world_title", "2"},          {0, "menu.chapter_progress", "09/10"},
        {0, "menu.world_unlock_hint", "1"},    {1, "menu.world_title", "2"},
        {1, "menu.artefact_points", "1200"},   {1, "menu.world_unlock_hint", "1"},
        {3, "menu.chapter_progress", "09/10"}, {3, "menu.world_unlock_hint", "1"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        std::string composed = Tr(c.key);
        const size_t at = composed.find("{0}");
        // An assertion that stops the test, since calling replace with npos as its position would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.key << " in " << c.language;
        // 3 is the length of the mark "{0}".
        composed.replace(at, 3, c.value);
        EXPECT_EQ(composed, Tr(c.key, c.value)) << c.key << " in " << c.language;
    }
    // English was already looked up in the loop and Hindi came last, so this shows that going back
    // returns the English phrase and not the latest one.
    SetLanguage(0);
    EXPECT_EQ(Tr("menu.world_title"), "WORLD {0}") << "cached per language";
    SetLanguage(2);
    EXPECT_EQ(Tr("menu.world_title"), "{0} " + ToVisual("دنیای"))
        << "a Farsi value after the words goes first";
    EXPECT_EQ(Tr("menu.play"), ToVisual("بازی")) << "no mark where the phrase takes no value";
}

TEST_F(Localised, TableKeysFillEveryLanguageAndRightToLeftTurnsTheAlignment) {
    engine::ui::Text& label = NewText({-250, 72}, 44);
    label.horizontalAlign = HorizontalAlign::Left;
    LanguageChangerText& world = Localise(label, "hud.world");
    ASSERT_EQ(world.allLanguageStrings.size(), 4u);
    world.ApplyValueString("2");
    EXPECT_EQ(Shown(world), "WORLD 2");
    EXPECT_EQ(world.phraseText->font, localisation::LanguageFonts(0));
    SetLanguage(2);
    // No value is passed this time: the changer keeps the "2" from ApplyValueString and puts it
    // into the new language's phrase.
    world.ApplyAllLanguageChanges();
    EXPECT_EQ(Shown(world), "۲ " + ToVisual("دنیای"));
    EXPECT_EQ(world.phraseTextTransform->anchoredPosition, Vec2(-250, 72)) << "its row places it";
    EXPECT_EQ(label.horizontalAlign, HorizontalAlign::Right);
    EXPECT_EQ(world.phraseText->font, localisation::LanguageFonts(2));
    SetLanguage(3);
    world.ApplyAllLanguageChanges();
    EXPECT_EQ(Shown(world), "दुनिया 2");
    EXPECT_EQ(label.horizontalAlign, HorizontalAlign::Left);
}

TEST_F(Localised, ThreeTapsGoArabicFarsiEnglishAndEverySelectorAgrees) {
    // The broadcaster has to exist before the frame in which the selectors and the text start,
    // because that is when they subscribe to it.
    NewHolder();
    LanguageSelectorScript& first = NewSelector();
    LanguageSelectorScript& second = NewSelector();
    LanguageChangerText& text = Localise(NewText(), "failed.title");
    Frames(1);
    EXPECT_EQ(first.languageText->text, "En") << "labelled when it starts";
    struct Step {
        int language;
        const char* label;
        std::string title;
    } steps[] = {
        {1, "Ar", ToVisual("فشل المستوى")}, {2, "Fa", ToVisual("شکست در مرحله")}, {0, "En", "LEVEL FAILED"}};
    for (const Step& s : steps) {
        // No frame runs between the press and the checks: the press changes the record and
        // relabels every subscriber before it returns. Hindi is not part of the cycle, so the
        // third tap goes from 2 to 0.
        first.languageButton->Press();
        EXPECT_EQ(Language(), s.language);
        EXPECT_EQ(first.languageText->text, s.label);
        EXPECT_EQ(second.languageText->text, s.label);
        EXPECT_EQ(Shown(text), s.title);
    }
    // The loop ended on English, so one tap on the other selector leads to Arabic again.
    second.languageButton->Press();
    EXPECT_EQ(first.languageText->text, "Ar") << "either selector moves them all";

    LanguageSelectorScript& late = NewSelector();
    Frames(1);
    EXPECT_EQ(late.languageText->text, "Ar") << "a selector appearing later shows the current code at once";
}

// LocaliseIfKey writes the given text in either case, but adds a LanguageChangerText and returns
// it only for a key found in the table. For anything else it returns null, and the label stays as
// it is through a language change, even when the text has a key's dotted form.
TEST_F(Localised, WidgetsLocaliseKeysAndShowOtherTextsAsTheyStand) {
    struct Case {
        const char* given;
        bool localised;
        std::string english, farsi;
    } cases[] = {
        {"menu.play", true, "PLAY", ToVisual("بازی")},
        {"characters.first.confirm", true, "START", ToVisual("شروع")},
        {"KIRO", false, "KIRO", "KIRO"},
        {"0/3", false, "0/3", "0/3"},
        {"", false, "", ""},
        {"menu.no_such_text", false, "menu.no_such_text", "menu.no_such_text"},
    };
    NewHolder();
    // Filled in the order of the cases, so index i pairs a label with its expected Farsi text
    // after the broadcast.
    std::vector<engine::ui::Text*> labels;
    for (const Case& c : cases) {
        engine::ui::Text& text = NewText();
        EXPECT_EQ(LocaliseIfKey(text, c.given) != nullptr, c.localised) << c.given;
        EXPECT_EQ(text.GetComponent<LanguageChangerText>() != nullptr, c.localised) << c.given;
        EXPECT_EQ(text.text, c.english) << c.given;
        labels.push_back(&text);
    }
    // Lets the new changers start and subscribe; without it the broadcast below would find none of
    // them.
    Frames(1);
    SetLanguage(2);
    LanguageSubscriptionHolder::Instance()->InvokeSelectorsToSync();
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].farsi) << cases[i].given;
}

TEST_F(Localised, ALabelLocalisedAgainTakesTheNewKey) {
    engine::ui::Text& text = NewText();
    LanguageChangerText& first = Localise(text, "menu.play");
    // The second call reuses the component already on the label. Two changers on one text would
    // both write to it at every language change, and the last one to run would win.
    LanguageChangerText& again = Localise(text, "menu.watch");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(text.gameObject().GetComponents<LanguageChangerText>().size(), 1u);
    EXPECT_EQ(text.text, "WATCH");
    // Shows that the entries of the other languages were replaced as well, not just the English
    // text on display.
    SetLanguage(1);
    again.ApplyAllLanguageChanges();
    EXPECT_EQ(text.text, ToVisual("شاهد"));
}

// The options page's row: its tap moves the language and relabels the caption with everything else.
TEST_F(Localised, TheLanguageRowCyclesAndRelabelsItsCaption) {
    NewHolder();
    engine::Object& slot =
        engine::ui::AddBox(*canvas, "LanguageSelectorSlot", {0.5f, 0.5f}, {0, 0}, {780, 160});
    LanguageSelectorScript& selector = AddLanguageSelector(slot);
    engine::Object& other = engine::ui::AddBox(*canvas, "Play", {0.5f, 0.5f}, {0, 300}, {400, 120});
    engine::ui::AddLabel(other, "Label", "", 48);
    // Localises the label found inside the box and returns its changer; a box without a label
    // gives null, as the next check shows.
    LanguageChangerText* play = LocaliseLabelIn(other, "menu.play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(
        LocaliseLabelIn(engine::ui::AddBox(*canvas, "Bare", {0.5f, 0.5f}, {0, 0}, {10, 10}), "menu.play"),
        nullptr)
        << "nothing to localise";
    Frames(1);
    const auto* caption = slot.GetComponentInChildren<LanguageChangerText>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Shown(*caption), "LANGUAGE");
    EXPECT_EQ(selector.languageText->text, "En");
    // Both rectangles are taken in canvas coordinates so they can be compared. Containing the two
    // opposite corners is enough to contain the whole button.
    const engine::ui::Rect button = engine::ui::RectOf(selector.gameObject()).CanvasRect();
    const engine::ui::Rect row = engine::ui::RectOf(slot).CanvasRect();
    EXPECT_TRUE(row.Contains(button.min) && row.Contains(button.max)) << "the button sits inside the slot";

    struct Step {
        int language;
        const char* code;
        std::string caption;
        std::string play;
    } steps[] = {{1, "Ar", ToVisual("اللغة"), ToVisual("العب")},
                 {2, "Fa", ToVisual("زبان"), ToVisual("بازی")},
                 {0, "En", "LANGUAGE", "PLAY"}};
    for (const Step& s : steps) {
        selector.languageButton->Press();
        EXPECT_EQ(Language(), s.language);
        EXPECT_EQ(selector.languageText->text, s.code);
        // The caption and the Play label share no parent but the canvas; both change because they
        // subscribed to the same broadcaster.
        EXPECT_EQ(Shown(*caption), s.caption);
        EXPECT_EQ(Shown(*play), s.play);
    }
}

TEST_F(Localised, TheLanguageRowShowsHindiFromASave) {
    NewHolder();
    // Set before the row is built, as with a loaded save. The row made by AddLanguageSelector
    // shows "Hi", whereas a bare selector leaves its label untouched in Hindi.
    SetLanguage(3);
    engine::Object& slot =
        engine::ui::AddBox(*canvas, "LanguageSelectorSlot", {0.5f, 0.5f}, {0, 0}, {780, 160});
    LanguageSelectorScript& selector = AddLanguageSelector(slot);
    Frames(1);
    EXPECT_EQ(selector.languageText->text, "Hi");
    EXPECT_EQ(Shown(*slot.GetComponentInChildren<LanguageChangerText>(true)), "भाषा");
}

TEST_F(Localised, HindiFromASaveStaysButATapStillReappliesEverything) {
    LanguageSubscriptionHolder& holder = NewHolder();
    LanguageSelectorScript& selector = NewSelector();
    SetLanguage(3);
    Frames(1);
    EXPECT_EQ(selector.languageText->text, "??") << "Hindi has no selector label";
    int applied = 0;
    // Subscribed after the frame and without an owner, so it counts broadcasts directly: one tap,
    // one run, even though the language stays at 3.
    holder.SubscribeOnLanguageApply([&applied] { ++applied; });
    selector.languageButton->Press();
    EXPECT_EQ(Language(), 3);
    EXPECT_EQ(selector.languageText->text, "??");
    EXPECT_EQ(applied, 1);
}

TEST_F(Localised, BroadcastReachesEverySubscriberAndSkipsTheDestroyed) {
    LanguageSubscriptionHolder& holder = NewHolder();
    LanguageChangerText& kept = Localise(NewText(), "pause.title");
    LanguageChangerText& doomed = Localise(NewText(), "pause.resume");
    LanguageImageChanger& picture =
        LocalisePicture(NewText().gameObject().AddComponent<engine::ui::Image>(), "logo.title", 80);
    Frames(1);
    // The two texts and the picture have each subscribed once on starting.
    EXPECT_EQ(holder.allButtonsOnApplySubscribers.size(), 3u);
    // One action subscribed twice runs twice, with the same result.
    int runs = 0;
    auto counter = [&runs] { ++runs; };
    holder.SubscribeOnLanguageApply(counter, &kept);
    holder.SubscribeOnLanguageApply(counter, &kept);
    int orphanRuns = 0;
    // The second argument names the owner whose life the subscription depends on. The callback
    // itself captures just a counter, so it could still run; it is the destroyed owner that makes
    // the broadcast pass it over.
    holder.SubscribeOnLanguageApply([&orphanRuns] { ++orphanRuns; }, &doomed);

    engine::Destroy(doomed.gameObject());
    // Lets the destruction finish before the broadcast. From here on doomed must not be touched.
    Frames(1);
    SetLanguage(1);
    holder.InvokeSelectorsToSync();
    EXPECT_EQ(Shown(kept), ToVisual("إيقاف مؤقت"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(orphanRuns, 0) << "the destroyed text's subscription is skipped";
    EXPECT_EQ(picture.imageToChange->sprite, picture.allLanguageImages[1].CurrentLangageImage);
    // Makes the check above meaningful: if both languages shared a picture, an unchanged sprite
    // would pass too.
    EXPECT_NE(picture.allLanguageImages[1].CurrentLangageImage,
              picture.allLanguageImages[0].CurrentLangageImage);
}

TEST_F(Localised, TheLatestBroadcasterIsLiveAndATextSubscribesWithIt) {
    LanguageSubscriptionHolder& older = NewHolder();
    LanguageSubscriptionHolder& newer = NewHolder();
    EXPECT_EQ(LanguageSubscriptionHolder::Instance(), &newer);
    Localise(NewText(), "sound.on");
    // The text picks its broadcaster when it starts, not when it is localised, so the one live in
    // this frame receives the subscription.
    Frames(1);
    EXPECT_TRUE(older.allButtonsOnApplySubscribers.empty());
    EXPECT_EQ(newer.allButtonsOnApplySubscribers.size(), 1u);
    engine::Destroy(newer.gameObject());
    Frames(1);
    EXPECT_EQ(LanguageSubscriptionHolder::Instance(), &older) << "found again in the scene";
}

// A picture is drawn for a language when that language is first applied and then reused; texture 0
// marks one not drawn yet. The order 2, 0, 1, 2, 3 visits Farsi twice to catch a redraw, and goes
// to English in between to show that the scale returns to 0.8.
TEST_F(Localised, PicturesFollowTheLanguageAndTheirScale) {
    engine::ui::Image& image = NewText().gameObject().AddComponent<engine::ui::Image>();
    image.transform().SetLocalScale({0.8f, 0.8f, 1});
    LanguageImageChanger& changer = LocalisePicture(image, "logo.title", 100);
    ASSERT_EQ(changer.allLanguageImages.size(), 4u);
    EXPECT_NE(changer.allLanguageImages[0].CurrentLangageImage.texture, 0u) << "the shown language's picture";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(changer.allLanguageImages[i].CurrentLangageImage.texture, 0u)
            << "language " << i << " is drawn when it is first shown";
    // Replaces the built scale and does not multiply it: Farsi shows at 1.5, not at 0.8 x 1.5 =
    // 1.2.
    changer.allLanguageImages[2].ImageSize = 1.5f;
    std::vector<engine::TextureId> firstDrawn(4, 0);
    for (int language : {2, 0, 1, 2, 3}) {
        SetLanguage(language);
        changer.ApplyAllLanguageChanges();
        const engine::ui::Sprite& picture = changer.allLanguageImages[size_t(language)].CurrentLangageImage;
        EXPECT_NE(picture.texture, 0u) << language;
        EXPECT_GT(picture.size.x, 100) << language;
        // Remembers the texture of the first visit; on a later visit the stored id is kept and
        // compared with the current one.
        if (!firstDrawn[size_t(language)]) firstDrawn[size_t(language)] = picture.texture;
        EXPECT_EQ(picture.texture, firstDrawn[size_t(language)]) << "drawn once, then kept";
        EXPECT_EQ(image.sprite, picture);
        const float scale = language == 2 ? 1.5f : 0.8f;
        EXPECT_FLOAT_EQ(image.transform().localScale().x, scale);
        EXPECT_FLOAT_EQ(image.transform().localScale().y, scale);
    }
    EXPECT_NE(firstDrawn[1], firstDrawn[0]);
}

// SetLanguageForRun holds the index back and leaves the record alone until a broadcaster is
// created. Creating one moves it to the record at once, with no frame needed, and uses it up, so
// the second broadcaster leaves the 0 set in between.
TEST_F(Localised, ARunLanguageReachesTheRecordWhenTheNextBroadcasterWakes) {
    localisation::SetLanguageForRun(2);
    EXPECT_EQ(Language(), 0);
    NewHolder();
    EXPECT_EQ(Language(), 2);
    SetLanguage(0);
    NewHolder();
    EXPECT_EQ(Language(), 0) << "only once: the player's choice wins afterwards";
}

}  // namespace
}  // namespace tapway
