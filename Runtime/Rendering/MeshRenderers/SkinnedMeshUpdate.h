#pragma once
// The per-frame skinning of the skinned mesh renderers: every registered
// renderer that is visible or updates off screen gets a skinning record,
// the animator bone-matrix jobs start, and one buffer-fill job per CPU
// record skins straight into the renderer's mapped vertex buffer while the
// main thread goes on. GPU records are skinned by the device at once.
#include "Runtime/Core/Containers/DynamicArray.h"

class SkinnedMeshRenderer;
class SkinnedMeshRendererManager;

// The player-loop step: when rendering this frame with a usable device.
void PlayerLoopSkinnedMeshUpdate();
// The manager's renderers to skin, in index order, skinned; outList (when
// given) receives them.
void UpdateAllSkinnedMeshes(SkinnedMeshRendererManager& manager, dynamic_array<SkinnedMeshRenderer*>* outList);
void SkinSkinnedMeshes(const dynamic_array<SkinnedMeshRenderer*>& renderers);
