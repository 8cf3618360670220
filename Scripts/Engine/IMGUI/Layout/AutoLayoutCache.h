#pragma once
// "TarvoEngine.AutoLayoutCache": one owner's recorded layout tree (a
// behaviour's or a window's): the root, or in the working cache the
// innermost open group; the stack of open groups; and the holder of its
// free-standing areas.
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"

namespace TarvoEngine
{
    class AutoLayoutCache : public ScriptObject
    {
        TARVO_CLASS_NAMED(AutoLayoutCache, ScriptObject, "AutoLayoutCache", "TarvoEngine", kEngineImage)
    public:
        using GroupStack = Stack<Ref<AutoLayoutGroup>>;

        // A new root on its own stack and a new areas holder.
        void Ctor()
        {
            currentGroup = New<AutoLayoutGroup>();
            groupStack = New<GroupStack>();
            groupStack->Push(currentGroup);
            areas = New<AutoLayoutGroup>();
        }

        // Takes the other cache's three fields; the stack and the groups are
        // then shared.
        void CopyFrom(const AutoLayoutCache& other)
        {
            currentGroup = other.currentGroup;
            groupStack = other.groupStack;
            areas = other.areas;
        }

        Ref<AutoLayoutGroup> currentGroup;
        Ref<GroupStack> groupStack;
        Ref<AutoLayoutGroup> areas;
    };
}
