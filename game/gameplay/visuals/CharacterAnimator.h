/*
 * Named values that one side writes and another reads back by the same string. Floats and bools
 * keep the last value set, while a trigger is a running count of SetTrigger calls. Consuming never
 * lowers that count; it records in pending_ how far it has read, so setter and consumer need no
 * shared reset.
 */
#pragma once
// Animator parameters of a character model: floats, bools and one-shot triggers, read by its motion.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace tapway {

class CharacterAnimator : public engine::Behaviour<CharacterAnimator> {
  public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    void SetTrigger(const std::string& name) { ++triggers_[name]; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    int TriggerCount(const std::string& name) const {
        auto it = triggers_.find(name);
        return it == triggers_.end() ? 0 : it->second;
    }
    // True once per SetTrigger; the motion consumes it.
    bool ConsumeTrigger(const std::string& name) {
        auto it = pending_.find(name);
        int fired = TriggerCount(name);
        int seen = it == pending_.end() ? 0 : it->second;
        if (fired <= seen) return false;
        // Catches up with the whole count, so two SetTrigger calls before one consume give a
        // single true: fired 2, seen 0, then seen 2.
        pending_[name] = fired;
        return true;
    }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggers_;
    std::map<std::string, int> pending_;
};

}  // namespace tapway
