/*
 * Ties an object to a tree of nodes through raw pointers and keeps local position, rotation and
 * scale as the stored state. World values are a cache beside them, in mutable fields with a dirty
 * flag, so that const getters can refresh them. Callers change values through the Set functions,
 * not the fields, which leaves one place to mark that cache stale and bump the change count.
 */
#pragma once
// Position, rotation and scale of an object relative to its parent, with ordered children.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
  public:
    explicit Transform(Object& owner) : object_(&owner) {}
    // With copying deleted there is no implicit move either, so a node keeps its address for life,
    // as pointers held by its parent and children require.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *object_; }

    // Hierarchy. Children keep their order; the sibling index is the position among the parent's children.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    // Throws std::out_of_range outside 0 to childCount() - 1; an index of -1 becomes a huge size_t
    // and throws too.
    Transform& GetChild(int index) const { return *children_.at(size_t(index)); }
    // This is the live list: a loop that adds, removes or reorders children must walk a copy, or
    // its iterators may become invalid.
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view childName) const;  // direct children only
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    // Only the quaternion is stored, so angles may read back differently: 370 degrees about one
    // axis is the same rotation as 10.
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(math::Euler(deg)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }
    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }
    const Mat4& localToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDeg, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::Up);

    // Bumped on every change of this transform or an ancestor; lets caches notice movement.
    unsigned long long changeCount() const { return changeCount_; }

  private:
    friend class Object;
    friend class Engine;
    void MarkDirty();
    void RemoveChild(Transform* child);
    void UpdateWorld() const;

    Object* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // Starts true because the cached values below are mere defaults, not yet worked out from the
    // local values and the parent.
    mutable bool worldDirty_ = true;
    mutable Mat4 world_{1.0f};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    unsigned long long changeCount_ = 0;
};

}  // namespace engine
