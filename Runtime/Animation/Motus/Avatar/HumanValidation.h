#pragma once
// Whether a human description can drive the humanoid steps: every required
// bone (hips, legs, feet, spine, head, arms, hands) mapped to a node of its
// skeleton, every optional bone and finger -1 or such a node. The steps
// read the required bones without a check, so an avatar whose human fails
// is animated as a generic one.
#include "Runtime/Animation/Motus/Avatar/Human.h"

namespace motus
{
// The first fault as text ("LeftFoot missing", "Jaw names node 40 of
// 25", ...) in buffer, or null when the human is sound.
const char* FindHumanFault(const Human& human, char* buffer, size_t size);
// True for a sound human; otherwise logs one warning naming the avatar.
bool ValidateHuman(const Human& human, const char* avatarName);
}
