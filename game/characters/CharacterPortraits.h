#pragma once
// Portraits of the characters drawn from their own figures at start-up: a small software rasteriser turns
// the figure's meshes into a lit, outlined picture on a transparent background, which the shop shows as a
// sprite. Same figure, same pixels on every machine.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/looks/CharacterLooks.h"

namespace tapway {

struct PortraitPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first, straight alpha
    std::uint8_t AlphaAt(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

// The figure turned by `yawDegrees` (0 faces the viewer), seen a little from above, fitted into a square
// of `size` pixels.
PortraitPixels RenderFigurePortrait(const std::vector<looks::FigurePiece>& figure, int size,
                                    float yawDegrees);

// Character 0-8 in three-quarter view, drawn once per run.
const PortraitPixels& CharacterPortrait(int characterIndex);

// Hands the portraits to the renderer as textures for the scene it sits in, and frees them with it.
class CharacterPortraitTextures : public engine::Behaviour<CharacterPortraitTextures> {
  public:
    static constexpr int kSize = 256;
    static constexpr float kYaw = 28;

    // The portrait's sprite; plain white when no renderer runs.
    engine::ui::Sprite Portrait(int characterIndex);
    void OnDestroy() override;

  private:
    std::array<engine::TextureId, kCharacterCount> textures_{};
    engine::Renderer* renderer_ = nullptr;
};

// Turns a portrait slowly while it is shown, drawing the figure again a few times a second into a texture
// of its own. Nothing is drawn while the renderer draws nothing (headless runs), but the figure still turns.
class PortraitTurntable : public engine::Behaviour<PortraitTurntable> {
  public:
    engine::Ref<engine::ui::Image> image;
    int characterIndex = 0;
    float degreesPerSecond = 30;
    float redrawsPerSecond = 12;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Turns `degrees` more over `seconds`, fast at first and settling, drawn more often meanwhile; 0 stops
    // a spin.
    void Spin(float degrees, float seconds);
    bool spinning() const { return spinSeconds_ > 0 && spinElapsed_ < spinSeconds_; }

    float yaw() const { return yaw_; }
    // Degrees turned since the portrait was last shown, whole turns included.
    float turned() const { return turned_; }

  private:
    std::vector<looks::FigurePiece> figure_;
    engine::TextureId texture_ = 0;
    engine::Renderer* renderer_ = nullptr;
    float yaw_ = CharacterPortraitTextures::kYaw;
    float turned_ = 0;
    float sinceRedraw_ = 0;
    float spinDegrees_ = 0, spinSeconds_ = 0, spinElapsed_ = 0;
};

}  // namespace tapway
