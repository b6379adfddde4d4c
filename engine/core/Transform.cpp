/*
 * Stores position, rotation and scale relative to the parent and works out world values when they
 * are asked for. Setters write the local values and flag the whole subtree through MarkDirty;
 * world getters pass through UpdateWorld, which recomputes what is flagged and caches it, even
 * from const methods. World-space setters first convert into the parent's space, so the local
 * values remain the single source.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

void Transform::MarkDirty() {
    worldDirty_ = true;
    ++changeCount_;
    // Goes down even when this transform is already dirty, so changeCount_ also rises in all
    // descendants on each change. The cost grows with the subtree.
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Read from right to left: a point is scaled, then rotated, then moved.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        // Asking the parent brings it up to date first, so the recursion climbs until it meets a
        // clean ancestor or the root.
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is combined apart from the matrix, whose axes also carry scale. Normalizing
        // keeps rounding errors from growing down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldPosition_ = Vec3(world_[3]);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about z still reports (2, 1, 1), though its own y axis is the stretched
    // one.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) becomes local (2,
        // 0, 0). The parent's matrix must be invertible, so no ancestor may have a zero scale.
        localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f));
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

void Transform::SetRotation(const Quat& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled: (0, 0, 1) moves one world unit along the own z
    // axis, even under a scaled parent.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDeg, bool worldSpace) {
    const Quat q = math::Euler(eulerDeg);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // transform's own axes.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Vec3 p = position();
    Quat r = rotation();
    math::RotateAround(p, r, point, axis, degrees);
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    SetRotation(math::LookRotation(worldPoint - position(), up));
}

void Transform::RemoveChild(Transform* child) {
    // Leaves the child's parent_ as it is; SetParent overwrites it right after.
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values and activation must be read before the links change, since afterwards they
    // would come from the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = object_->activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Object::InvalidateActivation();
    if (worldPositionStays) {
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // A world scale of 3 under a parent scale of 2 gives 1.5. Where the parent's scale is 0,
        // the world scale is taken as it is to avoid dividing by zero.
        localScale_ =
            Vec3(parentScale.x ? ws.x / parentScale.x : ws.x, parentScale.y ? ws.y / parentScale.y : ws.y,
                 parentScale.z ? ws.z / parentScale.z : ws.z);
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
    } else {
        MarkDirty();
    }
    // Comes last, so whatever reacts to the change finds the new links and local values in place.
    object_->OnHierarchyActivationChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return object_->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // Taken out first, so the index counts among the other siblings: in A, B, C, moving A to 2
    // gives B, C, A. Values out of range go to the nearest end.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size is one too many once this child is taken out, and the clamp turns it into the last
    // place.
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view childName) const {
    // Looks at direct children only, and the first in sibling order wins when names repeat.
    for (Transform* c : children_)
        if (c->object_->name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
