#pragma once
// The sorting-group bookkeeping renderers call. No sorting-group component
// exists, so a renderer never belongs to a group and the records are empty.
class Renderer;

namespace SortingGroup
{
// Refreshes the group the renderer belongs to; without one its slot becomes
// 0xFFFFF000.
void UpdateRendererGroup(Renderer& renderer);
}
