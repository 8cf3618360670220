/*
 * Gives a renderer the no-group slot value, whatever it held before.
 */
#include "Runtime/Rendering/Renderers/SortingGroup.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

void SortingGroup::UpdateRendererGroup(Renderer& renderer)
{
    renderer.GetWritablePackedData().sortingGroupSlot = kSortingGroupNone;
}
