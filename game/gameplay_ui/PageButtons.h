#pragma once
// The artefacts and characters buttons of the start and failed screens: open the page over the gameplay
// scene and let the back key close it.
namespace tapway {

void OpenArtefactsPageFromScreen();
void OpenCharactersPageFromScreen();

}  // namespace tapway
