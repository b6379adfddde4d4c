#pragma once
// The loader object with its loading screen: a full-screen canvas with the percentage, faded out at the end.
namespace tapway {

class LevelLoader;

// In the current scene; a lasting loader survives scene changes with its screen.
LevelLoader& CreateLevelLoader(bool startupLoader);

}  // namespace tapway
