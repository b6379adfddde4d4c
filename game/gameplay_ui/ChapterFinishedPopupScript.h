#pragma once
// The chapter-finished screen: shown at a chapter's last finish; continuing lets the character run on.
#include "engine/core/Component.h"

namespace tapway {

class ChapterFinishedPopupScript : public engine::Behaviour<ChapterFinishedPopupScript> {
public:
    bool isWorldFinished = false;

    void OnEnable() override;
    void Update() override;
    void UpdateTitleText();
    void OnContinueButton();

private:
    long long shownFrame_ = -1;
};

}  // namespace tapway
