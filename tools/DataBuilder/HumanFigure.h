#pragma once
// A small standing human of the builder's own: the 25 human bones as
// objects under a root (each named after its bone, metres, y up, left at
// -x), and the humanoid avatar over them, whose node ids are the bones'
// paths below the root so an Animator on the root binds them. Tools and
// tests only.
#include <cstdint>
#include <vector>
#include "tools/DataBuilder/ScriptedData.h"

class Avatar;
class Mesh;
class SampleObjects;

// The bone objects below root, parents first.
std::vector<ScriptedLevelObject> HumanFigureObjects(const char* root);
// The avatar "<root>Avatar" over those objects, built; null when it is not
// a sound human. Its nodes carry the bones' names after namePrefix: on an
// Animator without a transform hierarchy the root's children of those
// names stand for the bones.
Avatar* MakeHumanFigureAvatar(SampleObjects& objects, const char* root, const char* namePrefix = "");
// The mesh "<root>Sleeve": a strip along the left forearm, skinned to it
// alone, whose root bone is the left upper arm (its vertices in that
// bone's space, the strip's far end at the hand where the figure stands
// in its reference pose); bones and root named by the avatar's node ids.
// For an Animator without a transform hierarchy. Null when it cannot be
// made.
Mesh* MakeHumanFigureSleeve(SampleObjects& objects, const Avatar& avatar, const char* root);
// The sleeve's vertices at the hand (kHumanFigureSleeveHand and the next).
constexpr uint32_t kHumanFigureSleeveHand = 2;
