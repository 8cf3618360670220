/*
 * Marks a renderer as belonging to no sorting group, overwriting its whole slot.
 */
#include "Runtime/Graphics/Renderer/SortingGroup.h"
#include "Runtime/Graphics/Renderer/Renderer.h"

void SortingGroup::UpdateRendererGroup(Renderer& renderer)
{
    renderer.GetWritablePackedData().sortingGroupSlot = kSortingGroupNone;
}
