/*
 * Puts the current language's words on a label. SetKey fills one entry per language from the
 * tables, and ApplyAllLanguageChanges picks an entry, has it shaped with the inserted value and
 * writes text, font, alignment, position and size. The label's own look is recorded once, before
 * the first change, and is what a language without its own size or offset goes back to.
 */
#include "game/localisation/LanguageChangerText.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

namespace {
engine::text::HorizontalAlign Mirrored(engine::text::HorizontalAlign align) {
    using engine::text::HorizontalAlign;
    if (align == HorizontalAlign::Left) return HorizontalAlign::Right;
    if (align == HorizontalAlign::Right) return HorizontalAlign::Left;
    return align;
}
}  // namespace

// Also called by ApplyAllLanguageChanges, since a label may be given a key before it wakes. A
// second recording would take a language's size or mirrored alignment for the label's own, hence
// the early return.
void LanguageChangerText::Awake() {
    if (recorded_) return;
    if (!phraseText) phraseText = GetComponent<engine::ui::Text>();
    if (!phraseTextTransform) phraseTextTransform = GetComponent<engine::ui::RectTransform>();
    if (phraseText) {
        initialFontSize = phraseText->fontSize;
        initialAlignment = phraseText->horizontalAlign;
    }
    if (phraseTextTransform) initialPosition = phraseTextTransform->anchoredPosition;
    recorded_ = true;
}

void LanguageChangerText::OnEnable() {
    // Without a data manager the language would read as 0, so nothing is applied yet; Start
    // applies in either case.
    if (DataManager::Instance()) ApplyAllLanguageChanges();
}

void LanguageChangerText::Start() { FollowLanguageChanges(*this); }

void LanguageChangerText::ApplyAllLanguageChanges() {
    // A label without entries keeps the text it was given.
    if (allLanguageStrings.empty()) return;
    Awake();
    // An index beyond the entries falls back to 0, and the table, fonts and direction below follow
    // that same fallback, so words and script stay matched.
    const int language =
        localisation::EntryFor(localisation::CurrentLanguageIndex(), allLanguageStrings.size());
    const AllLanguageStringsClass& entry = allLanguageStrings[size_t(language)];
    engine::ui::SetLayoutRightToLeft(localisation::Table(language).meta.rightToLeft);
    const localisation::ShapedText shaped = localisation::BuildLocalText(
        language, entry.CurrentWordStrings, entry.InsertValueAfterString, valueString);
    engine::ui::Text* text = phraseText.get();
    if (text) {
        text->lineSpacing = shaped.lineSpacing;
        text->text = shaped.text;
        // Shaped text is already in drawing order; the language's chain has its letters.
        text->order = engine::text::TextOrder::Visual;
        // A null set means the language's fonts could not be loaded; the label then keeps the font
        // it has.
        if (auto fonts = localisation::LanguageFonts(language)) text->font = std::move(fonts);
        text->horizontalAlign =
            localisation::Table(language).meta.rightToLeft ? Mirrored(initialAlignment) : initialAlignment;
    }
    if (engine::ui::RectTransform* rect = phraseTextTransform.get()) {
        // Only a language that moves the text moves it, so a text a layout placed stays where it was put.
        const float squared = glm::dot(entry.TextOffset, entry.TextOffset);
        // Compares the squared length, so an offset shorter than 0.00001 units counts as none.
        if (squared >= 1e-10f) {
            // The own position is read again just before the first offset, as a layout may have
            // moved the label since Awake. Between two languages with offsets it must not be read,
            // or the first offset would become the own position.
            if (!offsetApplied_) initialPosition = rect->anchoredPosition;
            rect->anchoredPosition = entry.TextOffset;
            offsetApplied_ = true;
        } else if (offsetApplied_) {
            rect->anchoredPosition = initialPosition;
            offsetApplied_ = false;
        }
    }
    if (text) text->fontSize = entry.FontSize != 0 ? entry.FontSize : initialFontSize;
}

void LanguageChangerText::ApplyValueString(const std::string& valueStringToApply) {
    // Kept on the label, so a later language change inserts the same value again; an empty string
    // takes it out.
    valueString = valueStringToApply;
    ApplyAllLanguageChanges();
}

void LanguageChangerText::SetKey(const std::string& tableKey) {
    key = tableKey;
    // Entries are pushed in index order, one per language even when a phrase is missing, because
    // they are looked up by position.
    allLanguageStrings.clear();
    for (int i = 0; i < localisation::kLanguageCount; ++i) {
        const localisation::LocalPhrase* phrase = localisation::Table(i).Find(tableKey);
        if (!phrase) {
            engine::log::Warning("No ", localisation::kLanguageCodes[size_t(i)], " text for key \"", tableKey,
                                 "\"");
            phrase = localisation::Table(0).Find(tableKey);
        }
        AllLanguageStringsClass entry;
        entry.languageType = LanguageType(i);
        if (phrase) {
            entry.CurrentWordStrings = phrase->words;
            entry.InsertValueAfterString = phrase->insertAt;
            entry.FontSize = phrase->fontSize;
            entry.TextOffset = phrase->offset;
        } else {
            // Never a blank label: the key shows, and the tests fail on it.
            entry.CurrentWordStrings = {tableKey};
            // The value goes after the single word: key "a.b" with value 7 reads "a.b 7" in
            // English.
            entry.InsertValueAfterString = 1;
        }
        allLanguageStrings.push_back(std::move(entry));
    }
    ApplyAllLanguageChanges();
}

}  // namespace tapway
