#pragma once
// The click every button and the back key make.
namespace tapway {
void PlayClickSound();
}
