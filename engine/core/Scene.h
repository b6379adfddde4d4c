#pragma once
// Scenes registered by name with a builder; loading at once or in the background.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

class Scene {
  public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    // Objects of a live scene receive their lifecycle callbacks; a scene being built waits for activation.
    bool live() const { return live_; }
    bool persistent() const { return persistent_; }

  private:
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    int handle_;
    bool live_ = false;
    bool persistent_ = false;
    bool unloading_ = false;
};

// Progress of a background load: 0.9 once the scene is built, 1 once it is active.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;

    explicit SceneManager(Engine& engine);
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const;

    // Replaces every loaded scene but the persistent one at the end of this frame.
    bool LoadScene(const std::string& name);
    // Builds the scene over the next frame (and its build steps over the frames after), then activates
    // it once allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // From a builder (or a build step): more building for the scene under construction. A background
    // load runs `BuildStepsPerFrame` steps a frame, in the order given, and counts them in its progress by
    // their weights (the builder itself weighs 1): a step that makes ten times the objects of another
    // weighs ten times as much. An immediate load runs them all before the scene is activated. Outside a
    // build, runs the step now.
    using BuildStep = std::function<void()>;
    void AddBuildStep(BuildStep step, float weight = 1);
    // A count rather than a time budget, so headless runs stay frame-exact.
    static constexpr int kDefaultBuildStepsPerFrame = 4;
    void SetBuildStepsPerFrame(int steps) { buildStepsPerFrame_ = steps < 1 ? 1 : steps; }
    int buildStepsPerFrame() const { return buildStepsPerFrame_; }
    const std::string& ActiveSceneName() const;
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Where new objects go: the scene being built, else the active scene.
    Scene& TargetScene() { return building_ ? *building_ : *active_; }

    // Driven by the engine.
    void BeginFrame();
    void EndFrame();

  private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        std::vector<BuildStep> steps;
        std::vector<float> weights;
        size_t stepsDone = 0;
        float weightDone = 0;
        bool started = false;  // the builder has run
        bool built = false;    // and every step after it
        bool immediate = false;
    };
    void Build(Pending& p);
    // Runs up to `count` steps of a started build; marks it built when none are left.
    void RunSteps(Pending& p, size_t count);
    void Activate(Pending& p);

    Engine& engine_;
    std::unordered_map<std::string, Builder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::unique_ptr<Pending> pending_;
    int nextHandle_ = 1;
    int buildStepsPerFrame_ = kDefaultBuildStepsPerFrame;
};

}  // namespace engine
