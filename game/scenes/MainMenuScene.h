#pragma once
// The "MainMenu" scene: the main page with its home and world screens, the level select, the options page,
// the artefacts page, the reset confirmation and the legal-terms panel, on one 1080x1920 canvas.
namespace tapway {

void BuildMainMenuScene();

}  // namespace tapway
