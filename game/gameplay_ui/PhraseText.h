#pragma once
// The phrase text now lives with the localised texts.
#include "game/localisation/PhraseText.h"
