#pragma once
// The count of renderers in the renderer scene per GameObject: the first
// member makes the GameObject's transform hierarchy interested in the
// renderer hierarchy-change system, the last one to leave withdraws it.
#include <cstdint>

class GameObject;
class Renderer;

namespace RendererSceneMembers
{
void Join(GameObject& gameObject);
void Leave(GameObject& gameObject);
// Members counted for the GameObject (0 when none).
int32_t GetCount(const GameObject& gameObject);
// The renderer's cached transform data brought up to date.
void UpdateNow(Renderer& renderer);
// The renderer hierarchy-change system; -1 outside the class's life.
int32_t GetHierarchySystem();
}
