/*
 * Builds an artefact's picture out of stacked UI icons, with offsets and sizes given as fractions
 * of the side, so one builder serves any size. The index picks the shape and the colour, and the
 * found state is fixed at building: showing the other look takes a second picture.
 */
#include "game/menu/ArtefactPicture.h"

#include <array>

#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/core/ArtefactColours.h"

namespace tapway {

using namespace engine::ui;
using engine::Vec4;

namespace {

constexpr Vec4 kSilhouette{0.2f, 0.23f, 0.36f, 1};

}  // namespace

std::string ArtefactNameKey(int index) { return "menu.artefact_name_" + std::to_string(index + 1); }

engine::Object& BuildArtefactPicture(engine::Object& parent, const std::string& name, int index, float size,
                                     bool found) {
    using widgets::Icon;
    engine::Object& picture = widgets::Box(parent, name, {size, size});
    const Vec4 c = found ? kArtefactColours[size_t(index % kArtefactPictures)] : kSilhouette;
    // A silhouette keeps its highlight icon but at alpha 0, so it shows nothing.
    const Vec4 shine{1, 1, 1, found ? 0.65f : 0.0f};
    if (found) Icon(picture, SpriteShape::Circle, size, {c.r, c.g, c.b, 0.22f});
    // Shapes repeat every three: 0, 3 and 6 are orbs, 1, 4 and 7 chalices. Only the colour can
    // tell a shape's three artefacts apart, so as silhouettes they look alike.
    switch (index % 3) {
        case 0:  // a crowned orb
            Icon(picture, SpriteShape::ArrowUp, {0, size * 0.3f}, size * 0.34f, found ? colour::kGold : c);
            Icon(picture, SpriteShape::Circle, {0, -size * 0.06f}, size * 0.62f, c);
            Icon(picture, SpriteShape::Circle, {-size * 0.13f, size * 0.06f}, size * 0.14f, shine);
            break;
        case 1:  // a chalice
            Icon(picture, SpriteShape::Trophy, size * 0.8f, c);
            Icon(picture, SpriteShape::Circle, {-size * 0.14f, size * 0.14f}, size * 0.1f, shine);
            break;
        default:  // a star crystal in its ring
            Icon(picture, SpriteShape::Ring, size * 0.84f, c);
            Icon(picture, SpriteShape::Diamond, size * 0.6f, c);
            Icon(picture, SpriteShape::Diamond, {-size * 0.08f, size * 0.1f}, size * 0.16f, shine);
    }
    if (!found) Icon(picture, SpriteShape::Lock, {0, -size * 0.02f}, size * 0.36f, colour::kSoft);
    return picture;
}

}  // namespace tapway
