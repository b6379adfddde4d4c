#pragma once
// A UI overlay that shows the toolkit at work over the demo scene.
namespace tapway::demo {

// Builds, in the current scene, a canvas with a rounded panel: a title in English and one in Arabic,
// a button whose label counts its clicks, a looping fill bar and star, and three swipeable pages with
// dots and arrows. Needs the UI installed (engine::ui::InstallUi) to be drawn and to take taps.
void AddDemoOverlay();

}  // namespace tapway::demo
