#pragma once
// A notice the player sees while the save on disk could not be read at start: progress cannot be read,
// nothing is saved this time, and where the file is. Hidden whenever saving works.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace tapway {

class SaveUnreadableNotice : public engine::Behaviour<SaveUnreadableNotice> {
  public:
    engine::Ref<engine::Object> shown;   // the panel, shown only while saving is blocked
    engine::Ref<engine::ui::Text> text;  // in the player's language
    engine::Ref<engine::ui::Text> path;  // the file's path as it stands (no localised digits)

    void Update() override;
    bool showing() const;

  private:
    bool applied_ = false;
};

// A notice panel at `position` (canvas units from the parent's centre), `size` wide and high.
SaveUnreadableNotice& AddSaveUnreadableNotice(engine::Object& parent, engine::Vec2 position,
                                              engine::Vec2 size);
// The same as a child of a layout container, which places it.
SaveUnreadableNotice& AddSaveUnreadableNotice(engine::Object& parent, engine::Vec2 size);

}  // namespace tapway
