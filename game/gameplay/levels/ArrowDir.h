#pragma once
// The move a waypoint asks for: an absolute heading, or a jump.
namespace tapway {

enum class ArrowDir : int { Forward = 0, Right = 1, Left = 2, Jump = 3 };

}  // namespace tapway
