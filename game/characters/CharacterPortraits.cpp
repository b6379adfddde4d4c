/*
 * Paints character figures in software and hands the pictures to the renderer as textures.
 * RenderFigurePortrait does the painting: it projects and lights the triangles, rasterises them
 * with a depth buffer at a higher resolution, adds an outline and averages down to the final size.
 * CharacterPortrait keeps one fixed view per character for the process, and
 * CharacterPortraitTextures uploads those on demand. PortraitTurntable instead repaints its figure
 * at a changing angle into one texture of its own. Both components remember which renderer their
 * texture ids came from and drop the ids when it changes.
 */
#include "game/characters/CharacterPortraits.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace tapway {
namespace {

using engine::Vec3;
using engine::Vec4;

// Samples per pixel along each axis: a 256 pixel portrait is painted on a 512 by 512 canvas and
// each pixel averages 2 x 2 samples.
constexpr int kSupersample = 2;
constexpr float kPitchDegrees = 12;  // seen a little from above
// Share of the canvas left free on each side. It also has to hold the outline: on 512 samples it
// gives about 30, and the outline takes 3.
constexpr float kMargin = 0.06f;
constexpr Vec4 kOutline{0.06f, 0.07f, 0.12f, 1};

struct Corner {
    Vec3 p;  // x right, y up, z towards the viewer
};

struct Tri {
    Vec3 a, b, c;
    Vec4 color;
};

}  // namespace

PortraitPixels RenderFigurePortrait(const std::vector<looks::FigurePiece>& figure, int size,
                                    float yawDegrees) {
    PortraitPixels out;
    out.width = out.height = size;
    out.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    if (size <= 0) return out;

    // The yaw is applied first and the pitch after it, so the tilt stays towards the viewer
    // whichever way the figure is turned.
    const engine::Mat4 view = glm::rotate(engine::Mat4(1.0f), glm::radians(kPitchDegrees), Vec3{1, 0, 0}) *
                              glm::rotate(engine::Mat4(1.0f), glm::radians(yawDegrees), Vec3{0, 1, 0});
    // Fixed in view space, up, left and in front: the light stays put while the figure turns under
    // it.
    const Vec3 light = glm::normalize(Vec3{-0.45f, 0.7f, 0.75f});
    std::vector<Tri> tris;
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const looks::FigurePiece& piece : figure) {
        if (!piece.mesh) continue;
        const engine::Mat4 m = view * piece.transform;
        const auto& v = piece.mesh->vertices;
        const auto& idx = piece.mesh->indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const auto& va = v[idx[i]];
            const auto& vb = v[idx[i + 1]];
            const auto& vc = v[idx[i + 2]];
            // Flat shading: the whole triangle takes the colour of its first vertex.
            Tri t{Vec3(m * Vec4(va.position, 1)), Vec3(m * Vec4(vb.position, 1)),
                  Vec3(m * Vec4(vc.position, 1)), va.color};
            // The viewer is on the +z side, so a triangle whose corners run counter-clockwise as
            // seen has n.z above 0 and is kept. Meshes with the other winding would show their
            // insides.
            const Vec3 n = glm::cross(t.b - t.a, t.c - t.a);
            const float len = glm::length(n);
            if (len <= 0 || n.z <= 0) continue;  // degenerate or facing away
            // Half brightness in the shade and up to 1.1 when facing the light, which is why the
            // colour is capped at 1 below.
            const float lit = 0.5f + 0.6f * std::max(0.0f, glm::dot(n / len, light));
            t.color = Vec4(glm::min(Vec3(t.color) * lit, Vec3(1)), 1);
            // Only kept triangles widen the bounds, so the picture is fitted to what can be seen
            // at this angle.
            for (const Vec3& p : {t.a, t.b, t.c}) lo = glm::min(lo, p), hi = glm::max(hi, p);
            tris.push_back(t);
        }
    }
    // Nothing visible gives a fully transparent picture of the asked size, not an empty one.
    if (tris.empty()) return out;

    const int n = size * kSupersample;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // The longer side fills the canvas between the margins: with n = 512 that is 512 * 0.88, about
    // 450 samples, so a figure 2 units tall gets about 225 samples a unit. The lower bound avoids
    // dividing by zero.
    const float scale = float(n) * (1 - 2 * kMargin) / std::max(extent, 1e-6f);
    const Vec3 centre = (lo + hi) * 0.5f;
    auto toPixel = [&](const Vec3& p) {
        // y is flipped because rows run from the top down; z stays in view units, as it is only
        // compared.
        return Vec3{(p.x - centre.x) * scale + float(n) / 2, float(n) / 2 - (p.y - centre.y) * scale, p.z};
    };
    // Each sample keeps the triangle it shows (its colour is the triangle's), not the colour itself: a
    // quarter of the memory of a float colour per sample.
    constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    // The two highest values are markers, so triangle indices must stay below them.
    constexpr std::uint32_t kOutlined = kEmpty - 1;
    std::vector<float> depth(size_t(n) * size_t(n), std::numeric_limits<float>::lowest());
    std::vector<std::uint32_t> shown(size_t(n) * size_t(n), kEmpty);
    auto colorAt = [&](size_t at) {
        const std::uint32_t k = shown[at];
        return k == kEmpty ? Vec4(0) : k == kOutlined ? kOutline : tris[k].color;
    };
    for (size_t k = 0; k < tris.size(); ++k) {
        const Tri& t = tris[k];
        const Vec3 a = toPixel(t.a), b = toPixel(t.b), c = toPixel(t.c);
        // Twice the signed area. The weights below are divided by it with its sign, so they come
        // out positive inside the triangle for either winding; a sliver seen edge-on is skipped
        // before that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-8f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(n - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(n - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                // Weights of exactly 0 count as inside, so a sample lying on an edge is still
                // covered.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const size_t at = size_t(y) * size_t(n) + size_t(x);
                // Larger z is nearer. On a tie the earlier triangle stays, so the result depends
                // only on the order of the figure's pieces.
                if (z <= depth[at]) continue;
                depth[at] = z;
                shown[at] = std::uint32_t(k);
            }
        }
    }

    // A dark outline around the figure: the covered area grown by a few pixels, filled where it is empty.
    const int radius = kSupersample + 1;
    std::vector<std::uint8_t> covered(size_t(n) * size_t(n)), grown(size_t(n) * size_t(n));
    // Taken before the outline is written, so that the outline does not count as figure and grow
    // further.
    for (size_t i = 0; i < covered.size(); ++i) covered[i] = shown[i] != kEmpty;
    std::vector<std::uint8_t> row(covered.size());
    // The growth is split into a pass along rows and one along columns: together they cover a 7 x
    // 7 square around each sample with at most 7 + 7 reads instead of 49.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t any = 0;
            for (int dx = -radius; dx <= radius && !any; ++dx) {
                const int xx = x + dx;
                if (xx >= 0 && xx < n) any = covered[size_t(y) * size_t(n) + size_t(xx)];
            }
            row[size_t(y) * size_t(n) + size_t(x)] = any;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t any = 0;
            // Has to read `row`, not `covered`: the sideways growth already in it is what fills
            // the corners of the square.
            for (int dy = -radius; dy <= radius && !any; ++dy) {
                const int yy = y + dy;
                if (yy >= 0 && yy < n) any = row[size_t(yy) * size_t(n) + size_t(x)];
            }
            grown[size_t(y) * size_t(n) + size_t(x)] = any;
        }
    for (size_t i = 0; i < shown.size(); ++i)
        if (!covered[i] && grown[i]) shown[i] = kOutlined;

    const float samples = float(kSupersample * kSupersample);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vec4 sum(0);
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const Vec4 c =
                        colorAt(size_t(y * kSupersample + sy) * size_t(n) + size_t(x * kSupersample + sx));
                    // Colours are summed weighted by alpha and divided by the alpha sum
                    // afterwards, so empty samples do not darken the edge. With one covered sample
                    // in four the colour stays whole and alpha is 0.25, stored as 64.
                    sum += Vec4(Vec3(c) * c.a, c.a);
                }
            const Vec3 rgb = sum.a > 0 ? Vec3(sum) / sum.a : Vec3(0);
            const float alpha = sum.a / samples;
            std::uint8_t* p = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = std::uint8_t(std::lround(std::clamp(rgb.r, 0.0f, 1.0f) * 255));
            p[1] = std::uint8_t(std::lround(std::clamp(rgb.g, 0.0f, 1.0f) * 255));
            p[2] = std::uint8_t(std::lround(std::clamp(rgb.b, 0.0f, 1.0f) * 255));
            p[3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    return out;
}

const PortraitPixels& CharacterPortrait(int characterIndex) {
    static std::array<PortraitPixels, kCharacterCount> portraits;
    // An index out of range shows the nearest character, so -1 gives 0 and 9 gives 8;
    // CharacterPortraitTextures::Portrait returns a blank sprite instead.
    const size_t i = size_t(std::clamp(characterIndex, 0, kCharacterCount - 1));
    if (portraits[i].rgba.empty())
        portraits[i] = RenderFigurePortrait(looks::CharacterFigure(int(i)), CharacterPortraitTextures::kSize,
                                            CharacterPortraitTextures::kYaw);
    return portraits[i];
}

engine::ui::Sprite CharacterPortraitTextures::Portrait(int characterIndex) {
    engine::ui::Sprite sprite;
    if (characterIndex < 0 || characterIndex >= kCharacterCount) return sprite;
    engine::Renderer* renderer = engine::Engine::Get().GetService<engine::Renderer>();
    if (!renderer) return sprite;
    // Ids from another renderer mean nothing to this one, so they are forgotten, not destroyed,
    // and the textures are made again on demand.
    if (renderer_ && renderer_ != renderer) textures_.fill(0);
    renderer_ = renderer;
    // A reference into the array: assigning `id` below is what keeps the texture for the next call
    // and for OnDestroy.
    engine::TextureId& id = textures_[size_t(characterIndex)];
    if (renderer->headless()) {
        // Nothing is ever drawn: the texture stands in without the portrait being painted or kept.
        if (id == 0) id = renderer->CreateTexture(kSize, kSize, engine::TextureFormat::RGBA8, nullptr);
    } else {
        const PortraitPixels& pixels = CharacterPortrait(characterIndex);
        if (id == 0)
            id = renderer->CreateTexture(pixels.width, pixels.height, engine::TextureFormat::RGBA8,
                                         pixels.rgba.data());
    }
    sprite.texture = id;
    sprite.size = {float(kSize), float(kSize)};
    return sprite;
}

void CharacterPortraitTextures::OnDestroy() {
    engine::Renderer* renderer = engine::Engine::Get().GetService<engine::Renderer>();
    // Only the renderer that made the textures may free them. Clearing the ids afterwards keeps a
    // second call from freeing them again.
    if (renderer && renderer == renderer_)
        for (engine::TextureId id : textures_)
            if (id) renderer->DestroyTexture(id);
    textures_.fill(0);
}

void PortraitTurntable::OnEnable() {
    yaw_ = CharacterPortraitTextures::kYaw;
    turned_ = 0;
    sinceRedraw_ = 1;  // the first shown frame already turns from the portrait's angle
}

// Replaces a spin still under way; what was left of its turn is dropped.
void PortraitTurntable::Spin(float degrees, float seconds) {
    spinDegrees_ = degrees;
    spinSeconds_ = seconds;
    spinElapsed_ = 0;
}

namespace {
float SpinShare(float elapsed, float seconds) {
    const float p = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
    return 1 - (1 - p) * (1 - p);
}
}  // namespace

void PortraitTurntable::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    float step = degreesPerSecond * dt;
    // Read before the time advances, so the frame that finishes a spin still gets its last share
    // and the faster redraw.
    const bool spun = spinning();
    if (spun) {
        const float before = SpinShare(spinElapsed_, spinSeconds_);
        spinElapsed_ += dt;
        // Adding the difference of two shares makes the steps sum to spinDegrees_ at any frame
        // rate, on top of the steady turn. A spin of 360 over 1 second covers 270 in the first
        // half and 90 in the second.
        step += spinDegrees_ * (SpinShare(spinElapsed_, spinSeconds_) - before);
    }
    yaw_ = std::fmod(yaw_ + step, 360.0f);
    turned_ += step;
    engine::Renderer* renderer = engine::Engine::Get().GetService<engine::Renderer>();
    // Comes after the angle is advanced, so the figure turns even when nothing is drawn. The check
    // on redrawsPerSecond also guards the division by `rate`.
    if (!renderer || !renderer->wantsOverlays() || !image || redrawsPerSecond <= 0) return;
    sinceRedraw_ += dt;
    // A spin is drawn at 30 pictures a second, so the turn reads as motion.
    const float rate = spun ? std::max(redrawsPerSecond, 30.0f) : redrawsPerSecond;
    if (sinceRedraw_ < 1 / rate) return;
    sinceRedraw_ = 0;
    // Built at the first redraw and kept from then on, so characterIndex has to be set before
    // that.
    if (figure_.empty()) figure_ = looks::CharacterFigure(characterIndex);
    const int size = CharacterPortraitTextures::kSize;
    const PortraitPixels pixels = RenderFigurePortrait(figure_, size, yaw_);
    if (renderer_ != renderer) texture_ = 0;
    renderer_ = renderer;
    if (texture_ == 0)
        texture_ = renderer->CreateTexture(size, size, engine::TextureFormat::RGBA8, pixels.rgba.data());
    else
        renderer->UpdateTexture(texture_, size, size, engine::TextureFormat::RGBA8, pixels.rgba.data());
    // The image keeps the sprite it had until the first redraw; after that it shows a texture this
    // component owns and frees in OnDestroy.
    image->sprite.texture = texture_;
}

void PortraitTurntable::OnDestroy() {
    engine::Renderer* renderer = engine::Engine::Get().GetService<engine::Renderer>();
    if (texture_ && renderer && renderer == renderer_) renderer->DestroyTexture(texture_);
    texture_ = 0;
}

}  // namespace tapway
