/*
 * Owns the one global light list and appends nodes at its end, which keeps registration order.
 */
#include "Runtime/Lighting/Lights/LightList.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
LightList* s_LightList = nullptr;
}

LightList* GetLightList()
{
    return s_LightList;
}

void CreateLightList()
{
    if (s_LightList == nullptr)
        s_LightList = NewWithLabel<LightList>(kMemRenderer);
}

void DestroyLightList()
{
    DeleteWithLabel(s_LightList, kMemRenderer);
    s_LightList = nullptr;
}

void AppendToLightList(LightListNode& node)
{
    if (s_LightList == nullptr)
        return;
    // Unlinked before back() is read, since back() could otherwise be this very node.
    node.RemoveFromList();
    if (s_LightList->empty())
        s_LightList->push_front(node);
    else
        node.InsertAfter(*s_LightList->back());
}
