/*
 * Holds at most one pending load and swaps its scene in for the active one at the end of a frame.
 * BeginFrame advances background loads a little at a time, while EndFrame runs an immediate load
 * from start to finish and activates whichever load is ready. While a builder or step runs,
 * building_ points at its scene, which steers new objects and further steps there.
 */
#include "engine/core/Scene.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    persistent_->live_ = true;
    persistent_->persistent_ = true;
    active_ = std::make_unique<Scene>("", nextHandle_++);
    active_->live_ = true;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) const { return builders_.count(name) != 0; }

const std::string& SceneManager::ActiveSceneName() const { return active_->name(); }

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        log::Error("Scene '", name, "' is not registered");
        return false;
    }
    // A newer request replaces the pending one, so objects already built for it are unloaded while
    // their Scene still exists.
    if (pending_ && pending_->scene) engine_.UnloadScene(*pending_->scene);
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->op = std::make_shared<AsyncOperation>();
    pending_->immediate = true;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        log::Error("Scene '", name, "' is not registered");
        return nullptr;
    }
    if (pending_ && pending_->scene) engine_.UnloadScene(*pending_->scene);
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->op = std::make_shared<AsyncOperation>();
    return pending_->op;
}

void SceneManager::Build(Pending& p) {
    p.scene = std::make_unique<Scene>(p.name, nextHandle_++);
    building_ = p.scene.get();
    try {
        builders_[p.name]();
    } catch (const std::exception& e) {
        log::Error("Building scene '", p.name, "' failed: ", e.what());
    }
    building_ = nullptr;
    p.started = true;
    // Runs no steps; it sets the first progress value and marks a scene without steps as built.
    RunSteps(p, 0);
}

void SceneManager::RunSteps(Pending& p, size_t count) {
    building_ = p.scene.get();
    // The size is read again on each pass, so steps queued by a running step are reached too.
    for (size_t n = 0; n < count && p.stepsDone < p.steps.size(); ++n) {
        // A step may add steps, so take it out of the list before running it.
        BuildStep step = std::move(p.steps[p.stepsDone]);
        try {
            step();
        } catch (const std::exception& e) {
            log::Error("Building scene '", p.name, "' failed in a step: ", e.what());
        }
        p.weightDone += p.weights[p.stepsDone];
        ++p.stepsDone;
    }
    building_ = nullptr;
    // The builder counts as one part of the work, each step as its weight.
    float total = 1;
    for (float w : p.weights) total += w;
    // With steps weighing 1 and 3 the total is 5: progress is 0.18 after the builder, 0.36 after
    // the first step and 0.9 after both. Steps added midway raise the total, so progress can fall.
    p.op->progress = 0.9f * (1 + p.weightDone) / total;
    p.built = p.stepsDone == p.steps.size();
}

void SceneManager::AddBuildStep(BuildStep step, float weight) {
    if (!step) return;
    if (!building_ || !pending_ || pending_->scene.get() != building_) {
        step();
        return;
    }
    pending_->steps.push_back(std::move(step));
    // A negative or NaN weight becomes 0: the step still runs but doesn't move the progress.
    pending_->weights.push_back(weight > 0 ? weight : 0);
}

void SceneManager::Activate(Pending& p) {
    // The old scene is unloaded first, because the assignment below destroys its Scene.
    engine_.UnloadScene(*active_);
    active_ = std::move(p.scene);
    engine_.ActivateScene(*active_);
    p.op->progress = 1.0f;
    p.op->isDone = true;
    log::Info("Scene '", active_->name(), "' loaded");
}

void SceneManager::BeginFrame() {
    if (!pending_ || pending_->immediate || pending_->built) return;
    if (!pending_->started)
        Build(*pending_);
    else
        RunSteps(*pending_, size_t(buildStepsPerFrame_));
}

void SceneManager::EndFrame() {
    if (!pending_) return;
    if (pending_->immediate && !pending_->started) Build(*pending_);
    if (pending_->immediate && !pending_->built) RunSteps(*pending_, SIZE_MAX);
    if (pending_->built && (pending_->immediate || pending_->op->allowSceneActivation)) {
        // Taking the load out first leaves pending_ free, so a load requested during activation is
        // queued as a new one.
        auto p = std::move(pending_);
        Activate(*p);
    }
}

}  // namespace engine
