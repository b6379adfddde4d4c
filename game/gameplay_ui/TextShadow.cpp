/*
 * AddTextOutline builds nine extra text objects beside a label, each with a TextShadow that points
 * back at it. Sync then copies the label's text settings, rectangle, scale and rotation onto the
 * copy, replacing only the colour and shifting the position by the offset.
 */
#include "game/gameplay_ui/TextShadow.h"

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

namespace tapway {

void TextShadow::Sync() {
    engine::ui::Text* self = GetComponent<engine::ui::Text>();
    if (!self) return;
    // A shadow whose label is gone turns transparent instead of leaving stale words on screen.
    if (!source) {
        self->color.a = 0;
        return;
    }
    const engine::ui::Text& s = *source;
    // Assigned only on a difference, which spares a string copy on the frames where the words stay
    // the same.
    if (self->text != s.text) self->text = s.text;
    self->fontSize = s.fontSize;
    self->bold = s.bold;
    self->horizontalAlign = s.horizontalAlign;
    self->verticalAlign = s.verticalAlign;
    self->wordWrap = s.wordWrap;
    self->richText = s.richText;
    self->lineSpacing = s.lineSpacing;
    self->font = s.font;
    self->color = shade;
    // The shadow fades with its label: a shade alpha of 0.8 under a label at 0.5 gives 0.4. A
    // disabled or inactive label hides it.
    self->color.a = s.isActiveAndEnabled() ? shade.a * s.color.a : 0;
    engine::ui::RectTransform& mine = engine::ui::RectOf(gameObject());
    const engine::ui::RectTransform& theirs = engine::ui::RectOf(s.gameObject());
    mine.anchorMin = theirs.anchorMin;
    mine.anchorMax = theirs.anchorMax;
    mine.pivot = theirs.pivot;
    mine.sizeDelta = theirs.sizeDelta;
    mine.anchoredPosition = theirs.anchoredPosition + offset;
    transform().SetLocalScale(s.transform().localScale());
    transform().SetLocalRotation(s.transform().localRotation());
}

void AddTextOutline(engine::ui::Text& label, float width, engine::Vec2 drop) {
    // The copies become siblings of the label, so a label without a parent gets no outline.
    engine::Object* box = label.transform().parent() ? &label.transform().parent()->gameObject() : nullptr;
    if (!box) return;
    // Cosine of 45 degrees, which puts the diagonal copies as far out as the straight ones: a
    // width of 4 gives about 2.83 on each axis.
    const float d = width * 0.7071f;
    const engine::Vec2 ring[] = {{-d, -d},    {d, -d},    {-d, d},     {d, d},
                                 {-width, 0}, {width, 0}, {0, -width}, {0, width}};
    auto add = [&](const engine::Vec2& offset, float alpha) {
        engine::Object& o = engine::ui::CreateUiObject("TextShadow", *box);
        auto& text = o.AddComponent<engine::ui::Text>();
        text.raycastTarget = false;
        auto& shadow = o.AddComponent<TextShadow>();
        shadow.source = label;
        shadow.offset = offset;
        shadow.shade.a = alpha;
        // Synced at once so the copy is filled in before its first LateUpdate.
        shadow.Sync();
        o.transform().SetAsFirstSibling();
    };
    add(drop, 0.45f);
    for (const engine::Vec2& offset : ring) add(offset, 0.8f);
}

}  // namespace tapway
