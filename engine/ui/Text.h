#pragma once
// A label: UTF-8 text laid out in the rect with the standard fonts (shaped, fallback for Arabic),
// aligned, wrapped at the rect's width, with the rich-text tags <color=#RRGGBB>, <b> and <size=N>.
// Layout happens again only when the text, its settings, the rect size or the canvas scale change.
#include <memory>
#include <string>

#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class Text : public UiBehaviour<Text, Graphic> {
  public:
    std::string text;
    int fontSize = 36;  // canvas units
    bool bold = false;
    text::HorizontalAlign horizontalAlign = text::HorizontalAlign::Center;
    text::VerticalAlign verticalAlign = text::VerticalAlign::Middle;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 1;
    text::TextOrder order = text::TextOrder::Visual;
    std::shared_ptr<const text::FontSet> font;  // null: the standard fonts

    void Populate(DrawContext& context) override;

    // Size of the laid-out text in canvas units (lays it out now when needed).
    Vec2 preferredSize();
    // Size the text would take laid out in a box of `box` canvas units (wrapped at its width when it
    // wraps), leaving the drawn layout alone; zero without fonts.
    Vec2 MeasureIn(Vec2 box) const;
    // Times the text has been laid out; stays put while nothing changes.
    int layoutCount() const { return layoutCount_; }

  private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int horizontal = 0, vertical = 0;
        bool wordWrap = false, richText = false;
        float lineSpacing = 0;
        int order = 0;
        const void* font = nullptr;
        Vec2 box{0, 0};
        Vec4 color{0};  // only for rich texts with colour tags, whose spans keep their own colour
        bool operator==(const Key&) const = default;
    };
    bool EnsureLayout(UiService* service, float pixelsPerUnit, Vec2 boxUnits);

    Key key_;
    bool laidOut_ = false;
    text::TextLayoutResult layout_;
    float layoutScale_ = 1;  // layout pixels per canvas unit
    bool colourTags_ = false;
    int layoutCount_ = 0;
};

}  // namespace engine::ui
