#pragma once
// Every scene change of the game, behind a loading screen with a percentage and a fade at the end.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace tapway {

class LevelLoader : public engine::Behaviour<LevelLoader> {
  public:
    static LevelLoader* Instance() { return instance_.get(); }

    bool startupLoader = false;
    engine::Ref<engine::Object> sceneLoaderCanvas;
    // The loading screen's view: its percentage text and its fade-out (both optional).
    std::function<void(const std::string&)> showPercentage;
    std::function<void()> screenFadeOutAnim;

    void LoadScene(const std::string& sceneName);
    void ReloadScene();
    void LoadSceneUnsync(const std::string& sceneName);
    engine::Routine LoadSceneAsynchronously(std::string sceneName);

    bool isLoading() const { return loading_; }
    const std::string& shownPercentage() const { return shownPercentage_; }
    // "0%" … "100%" for a load progress that reaches 0.9 when the scene is built.
    static std::string PercentageText(float progress);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Show(const std::string& text);
    static inline engine::Ref<LevelLoader> instance_;
    bool loading_ = false;
    std::string shownPercentage_;
};

}  // namespace tapway
