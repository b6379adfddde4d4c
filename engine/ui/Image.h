#pragma once
// A sprite or a plain colour filling the rect; sliced for 9-slice sprites, or filled partly by
// `fillAmount` along a direction or around the centre.
#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

// A 0-1 amount that clamps whenever it is set, so animations that step past an end stop at it.
class FillAmount {
  public:
    FillAmount(float value = 1) { *this = value; }
    FillAmount& operator=(float value) {
        value_ = std::clamp(value, 0.0f, 1.0f);
        return *this;
    }
    FillAmount& operator+=(float step) { return *this = value_ + step; }
    FillAmount& operator-=(float step) { return *this = value_ - step; }
    operator float() const { return value_; }

  private:
    float value_ = 1;
};

class Image : public UiBehaviour<Image, Graphic> {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    Sprite sprite;  // default: plain white
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    FillAmount fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced borders are drawn at border pixels / this many units.
    float pixelsPerUnitMultiplier = 1;

    void SetSprite(const Sprite& s, Type t) {
        sprite = s;
        type = t;
    }
    void Populate(DrawContext& context) override;
};

}  // namespace engine::ui
