#pragma once
// A screen's "back" action: a callable plus the object it belongs to. Once that object is gone the action
// counts as none, so a back key never reaches a destroyed screen.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace tapway {

struct BackAction {
    std::function<void()> action;
    engine::Ref<engine::Object> owner;
    bool hasOwner = false;

    BackAction() = default;
    BackAction(std::function<void()> fn) : action(std::move(fn)) {}
    BackAction(std::function<void()> fn, engine::Object& ownerObject)
        : action(std::move(fn)), owner(ownerObject), hasOwner(true) {}

    bool usable() const { return action && (!hasOwner || owner); }
};

}  // namespace tapway
