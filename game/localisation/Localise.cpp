/*
 * Ties labels and pictures built in code to the language tables, so that they can be refilled when
 * the language changes. A label gets a LanguageChangerText that holds its key; an image gets a
 * LanguageImageChanger whose callback draws the phrase into a texture with the language's own
 * fonts. Both changers are woken by hand before they are given their data. The selector row uses
 * the same helpers, so its own caption follows the language too.
 */
#include "game/localisation/Localise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

LanguageChangerText& Localise(engine::ui::Text& text, const std::string& key) {
    // A label localised again (a widget's default, then its caller's key) keeps one changer.
    LanguageChangerText* changer = text.GetComponent<LanguageChangerText>();
    if (!changer) {
        changer = &text.gameObject().AddComponent<LanguageChangerText>();
        changer->Awake();  // records the scene's size and place even when the object sleeps
    }
    // The key goes in after Awake: a phrase may bring its own size and offset, and the scene's
    // must be on record before these replace them.
    changer->SetKey(key);
    return *changer;
}

// Only the English table decides what counts as a key, so a key found in another language alone is
// shown as plain text. The empty string skips the search and clears the label.
LanguageChangerText* LocaliseIfKey(engine::ui::Text& text, const std::string& keyOrText) {
    if (!keyOrText.empty() && localisation::Table(0).Find(keyOrText)) return &Localise(text, keyOrText);
    text.text = keyOrText;
    return nullptr;
}

LanguageChangerText* LocaliseLabelIn(engine::Object& holder, const std::string& key) {
    engine::ui::Text* text = holder.GetComponent<engine::ui::Text>();
    if (!text) text = holder.GetComponentInChildren<engine::ui::Text>(true);
    return text ? &Localise(*text, key) : nullptr;
}

LanguageSelectorScript& AddLanguageSelector(engine::Object& slot, int fontSize) {
    using namespace engine::ui;
    engine::Object& row = AddBox(slot, "LanguageSelector", {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectOf(row).FillParent();
    AddPanel(row, SpriteShape::RoundedRect, {0, 0, 0, 0.45f}).raycastTarget = false;
    const engine::Vec2 size = RectOf(slot).size();
    // 30% of the slot's width, but at least 180: a slot 900 wide gives 270, one 500 wide gives
    // 180.
    const float buttonWidth = std::max(180.0f, size.x * 0.3f);
    // Leaves 30 of the slot's height free, so 120 gives 90; the floor keeps a slot lower than 30
    // from giving a negative height.
    const float buttonHeight = std::max(0.0f, size.y - 30);

    // The caption at the leading end, the button after it: the row mirrors right to left.
    Arrangement line;
    line.kind = LayoutKind::Row;
    line.padding = {30, 15, 0, 0};
    line.gap = 30;
    AddLayout(row, line);
    engine::Object& caption = CreateUiObject("Caption", row);
    ItemOf(caption).portrait = {.size = {0, size.y}, .weight = 1};
    Text& captionText = AddLabel(caption, "Text", "", fontSize, {0.78f, 0.82f, 0.92f, 1});
    captionText.bold = true;
    captionText.wordWrap = false;
    captionText.horizontalAlign = engine::text::HorizontalAlign::Left;
    Localise(captionText, "language.title");
    ItemOf(caption).text = captionText;

    engine::Object& button = AddBox(row, "LanguageButton", {0.5f, 0.5f}, {0, 0}, {buttonWidth, buttonHeight});
    AddPanel(button, SpriteShape::RoundedRect, {0.98f, 0.75f, 0.3f, 1});
    button.AddComponent<Button>();
    // Hindi has no code of its own in the cycle: its label is the table's until a tap moves on.
    const int language = localisation::CurrentLanguageIndex();
    std::string label = LanguageSelectorScript::LabelFor(language);
    if (label.empty()) label = localisation::Table(language).meta.label;
    Text& code = AddLabel(button, "Label", label, fontSize + 8, {0.07f, 0.09f, 0.16f, 1});
    code.bold = true;
    code.wordWrap = false;
    LanguageSelectorScript& script = button.AddComponent<LanguageSelectorScript>();
    ApplyLayout(row);
    return script;
}

// Lays the phrase out into a temporary glyph atlas, copies the glyphs' coverage into an RGBA
// buffer, crops that to the ink and uploads it. A phrase the language lacks is taken from English
// but still built with languageIndex's digits and fonts. Without a renderer, fonts, phrase or ink
// the default sprite comes back.
engine::ui::Sprite WordsPicture(int languageIndex, const std::string& key, int pixelSize, bool bold) {
    engine::ui::Sprite sprite;
    engine::Engine* engine = engine::Engine::TryGet();
    engine::Renderer* renderer = engine ? engine->GetService<engine::Renderer>() : nullptr;
    const auto fonts = localisation::LanguageFonts(languageIndex);
    const localisation::LocalPhrase* phrase = localisation::Table(languageIndex).Find(key);
    if (!phrase) phrase = localisation::Table(0).Find(key);
    if (!renderer || !fonts || !phrase) return sprite;

    const std::string text =
        localisation::BuildLocalText(languageIndex, phrase->words, phrase->insertAt, {}).text;
    engine::text::GlyphAtlas atlas(1024);
    engine::text::TextLayoutOptions options;
    options.fontSize = pixelSize;
    options.bold = bold;
    options.wordWrap = false;
    const engine::text::TextLayoutResult layout = engine::text::LayoutText(text, options, *fonts, atlas);
    // A sixteenth of the font size, at least 2: 160 gives 10, 20 gives 2. It leaves room for
    // glyphs that reach past the layout's box, and later becomes the margin around the ink.
    const int pad = std::max(2, pixelSize / 16);
    const int width = int(std::ceil(layout.width)) + 2 * pad;
    const int height = int(std::ceil(layout.height)) + 2 * pad;
    if (layout.quads.empty() || width <= 0 || height <= 0) return sprite;

    // White everywhere, coverage in alpha: the image's colour tints it.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
    for (const engine::text::GlyphQuad& q : layout.quads) {
        const engine::text::AtlasPage& page = atlas.Page(q.page);
        const int sx = int(std::lround(q.u0 * float(page.width)));
        const int sy = int(std::lround(q.v0 * float(page.height)));
        const int w = int(std::lround((q.u1 - q.u0) * float(page.width)));
        const int h = int(std::lround((q.v1 - q.v0) * float(page.height)));
        const int dx = int(std::lround(q.x0)) + pad;
        const int dy = int(std::lround(q.y0)) + pad;
        for (int y = 0; y < h; ++y) {
            const int ty = dy + y;
            if (ty < 0 || ty >= height || sy + y >= page.height) continue;
            for (int x = 0; x < w; ++x) {
                const int tx = dx + x;
                if (tx < 0 || tx >= width || sx + x >= page.width) continue;
                uint8_t& alpha = pixels[(size_t(ty) * size_t(width) + size_t(tx)) * 4 + 3];
                // Glyph boxes can overlap, as in joined Arabic letters, so the stronger coverage
                // wins; plain writing would let one box's empty corner erase its neighbour's
                // strokes.
                alpha = std::max(alpha, page.pixels[size_t(sy + y) * size_t(page.width) + size_t(sx + x)]);
            }
        }
    }
    // Cropped to the ink: scripts with tall line boxes (Arabic) would otherwise show smaller in the same box.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // right is still -1 when nothing was drawn, and the crop below would have no valid bounds.
    if (right < 0) return sprite;
    // Puts the margin back but stays inside the buffer: with pad 10 and width 300, ink from 4 to
    // 295 widens to 0 to 299, a crop of 300 since both ends count.
    left = std::max(0, left - pad), top = std::max(0, top - pad);
    right = std::min(width - 1, right + pad), bottom = std::min(height - 1, bottom + pad);
    const int croppedWidth = right - left + 1;
    const int croppedHeight = bottom - top + 1;
    std::vector<uint8_t> cropped(size_t(croppedWidth) * size_t(croppedHeight) * 4);
    for (int y = 0; y < croppedHeight; ++y)
        std::copy_n(&pixels[(size_t(top + y) * size_t(width) + size_t(left)) * 4], size_t(croppedWidth) * 4,
                    &cropped[size_t(y) * size_t(croppedWidth) * 4]);
    sprite.texture =
        renderer->CreateTexture(croppedWidth, croppedHeight, engine::TextureFormat::RGBA8, cropped.data());
    sprite.size = {float(croppedWidth), float(croppedHeight)};
    return sprite;
}

// Always adds a new changer, unlike Localise, so call it once per image.
LanguageImageChanger& LocalisePicture(engine::ui::Image& image, const std::string& key, int pixelSize) {
    LanguageImageChanger& changer = image.gameObject().AddComponent<LanguageImageChanger>();
    changer.Awake();
    // One entry per language in index order; only the language is set here, the picture comes from
    // drawPicture.
    for (int i = 0; i < localisation::kLanguageCount; ++i) {
        LanguageImageChanger::AllLanguageImagesClass entry;
        entry.languageType = LanguageImageChanger::LanguageType(i);
        changer.allLanguageImages.push_back(entry);
    }
    // key and pixelSize are captured by value because the callback outlives this call.
    changer.drawPicture = [key, pixelSize](int language) { return WordsPicture(language, key, pixelSize); };
    image.preserveAspect = true;
    // Comes last, as it needs the entries and the callback in place to show the current language.
    changer.ApplyAllLanguageChanges();
    return changer;
}

}  // namespace tapway
