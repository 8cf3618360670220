#pragma once
// The global list of lights that are enabled on active game objects, in the
// order they were registered (a light registered again moves to the end).
// Created by the render settings' class initialisation; main thread only.
#include "Runtime/Core/Containers/IntrusiveList.h"

class Light;

typedef IntrusiveListOwnedNode<Light> LightListNode;
typedef IntrusiveList<LightListNode> LightList;

// Null before CreateLightList and after DestroyLightList.
LightList* GetLightList();
void CreateLightList();
void DestroyLightList();
// Unlinks the node and appends it after the last light; nothing without a
// list.
void AppendToLightList(LightListNode& node);

// Calls visit(light) for every listed light, first registered first.
template<class Visit>
void ForEachListedLight(Visit&& visit)
{
    if (LightList* list = GetLightList())
        for (LightListNode& node : *list)
            visit(*node.GetOwner());
}
