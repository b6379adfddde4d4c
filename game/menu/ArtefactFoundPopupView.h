#pragma once
// The popup of a picked-up artefact, over the running level: its picture, its name and whether it is a
// first find. It lets every tap through to the road, so play goes on under it.
#include <array>
#include <vector>

#include "engine/core/Object.h"

namespace tapway {

struct ArtefactFoundPopupView {
    engine::Ref<engine::Object> window;        // inactive until a pickup shows it
    engine::Ref<engine::Object> pictureFrame;  // holds one picture per artefact
    std::vector<engine::Ref<engine::Object>> pictures;
    std::vector<engine::Ref<engine::Object>> names;
    std::array<engine::Ref<engine::Object>, 2> status;  // newly found, found before
};

ArtefactFoundPopupView BuildArtefactFoundPopup(engine::Object& canvas);

}  // namespace tapway
