#pragma once
// A label whose phrase carries one inserted value ("WORLD {0}"), standing where a localised text goes.
#include <string>

#include "engine/core/Component.h"

namespace tapway {

class PhraseText : public engine::Behaviour<PhraseText> {
  public:
    std::string phrase = "{0}";
    std::string valueString;

    void ApplyValueString(const std::string& value);
    void ApplyAllLanguageChanges();
    std::string Compose() const { return Compose(phrase, valueString); }

    static std::string Compose(const std::string& phrase, const std::string& value);
};

}  // namespace tapway
