/*
 * Fades scenery that hides the runner from the camera. On each late update the fader takes every
 * enabled piece's bounding cylinder, measures how far it stands from the lines of sight to the
 * runner and turns that distance into an opacity. The piece then swaps between the shared material
 * and its own faded copy.
 */
#include "game/content/looks/SceneryFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace tapway::looks {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kFar = 1e9f;
}  // namespace

FadingScenery::Extent FadingScenery::WorldExtent() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    // Without a mesh the piece counts as a bare point at its position.
    if (!renderer || !renderer->mesh) return {transform().position(), 0, 0};
    const engine::Mesh& mesh = *renderer->mesh;
    const engine::Mat4& model = transform().localToWorldMatrix();
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    // The lengths of the matrix columns are the scales; x stands for z as well, so scenery is
    // expected to be scaled evenly across.
    const float across = glm::length(Vec3(model[0])), up = glm::length(Vec3(model[1]));
    // Turned about the vertical only: the box's corners stay within the circle through them.
    const Vec3 centre = Vec3(model * engine::Vec4((lo + hi) * 0.5f, 1));
    const float radius = glm::length(Vec2(hi.x - lo.x, hi.z - lo.z)) * 0.5f * across;
    const float height = (hi.y - lo.y) * up;
    return {centre - Vec3(0, height / 2, 0), height, radius};
}

void FadingScenery::SetOpacity(float opacity) {
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (opacity == opacity_) return;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Taken only on leaving full opacity: later the renderer holds the faded copy, which must not
    // be mistaken for the shared material.
    if (opacity_ >= 1) shared_ = renderer->material;
    opacity_ = opacity;
    if (opacity >= 1) {
        renderer->material = shared_;
        return;
    }
    if (!faded_) faded_ = std::make_shared<engine::Material>(shared_ ? *shared_ : engine::Material{});
    // Worked out from the shared alpha each time, so repeated changes do not multiply up.
    faded_->color.a = (shared_ ? shared_->color.a : 1.0f) * opacity;
    renderer->material = faded_;
}

float SceneryFader::Clearance(const Vec3& eye, const Vec3& feet, const Vec3& head, float margin,
                              const FadingScenery::Extent& piece) {
    // The lines of sight to the segment share one track on the ground, from the eye's foot to the runner's;
    // at the fraction t of it they span the heights from the line to the feet up to the line to the head.
    const float top = piece.base.y + piece.height;
    float from = 0, to = 1;
    if (eye.y > head.y + 1e-4f) {
        // Before `from` even the line to the feet passes above the piece; after `to` even the line
        // to the head passes beneath it. With the eye at 5, feet at 0 and a top at 2, `from` is
        // 0.6, so only the last 40% of the track can be hidden.
        from = std::max(from, (eye.y - top) / (eye.y - feet.y));
        to = std::min(to, (eye.y - piece.base.y) / (eye.y - head.y));
    }
    if (from > to) return kFar;
    const Vec2 start(eye.x, eye.z), along = Vec2(feet.x, feet.z) - start, axis(piece.base.x, piece.base.z);
    const float length2 = glm::dot(along, along);
    // The track's nearest point to the axis; with the eye straight above the runner the track has
    // no length to divide by.
    float t = length2 > 1e-8f ? glm::dot(axis - start, along) / length2 : from;
    t = std::clamp(t, from, to);
    return glm::length(axis - (start + along * t)) - piece.radius - margin;
}

float SceneryFader::OpacityFor(const Vec3& eye, const Vec3& pivot, const FadingScenery::Extent& piece) const {
    const float clear =
        Clearance(eye, pivot - Vec3(0, runnerBelow, 0), pivot + Vec3(0, runnerAbove, 0), runnerRadius, piece);
    if (clear <= 0) return fadedOpacity;
    if (clear >= fadeBand) return 1;
    // Linear across the band: 0.3 clear of 0.6 gives 0.25 + 0.75 * 0.5 = 0.625.
    return fadedOpacity + (1 - fadedOpacity) * clear / fadeBand;
}

void SceneryFader::LateUpdate() {
    if (!runner) return;
    const Vec3 eye = transform().position(), pivot = runner->position();
    engine::Engine::Get().ForEachEnabled<FadingScenery>(
        [&](FadingScenery& piece) { piece.SetOpacity(OpacityFor(eye, pivot, piece.WorldExtent())); });
}

}  // namespace tapway::looks
