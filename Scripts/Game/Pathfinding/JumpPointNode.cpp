/*
 * Recycles search nodes through one shared stack, allocating only when it is empty. Each public
 * entry point ensures class initialization first, since StaticCtor builds that stack; ReturnTo
 * relies on its callers for this.
 */
#include "Scripts/Game/Pathfinding/JumpPointNode.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

namespace TarvoGame
{
    void JumpPointNode::StaticCtor() { s_Pool = New<Stack<Ref<JumpPointNode>>>(); }

    Ref<JumpPointNode> JumpPointNode::Create(const Ref<JumpPointNode>& parent, TileMapKit::TileIndex cell, float cost, int32_t direction)
    {
        EnsureClassInitialized<JumpPointNode>();
        Pool& pool = *s_Pool.Get();
        Ref<JumpPointNode> node = pool.GetCount() > 0 ? pool.Pop() : New<JumpPointNode>();
        // One checked access for the four stores.
        JumpPointNode& fields = *node;
        // A pooled node still holds its old cell, cost and direction, so every field is
        // overwritten.
        fields.parent = parent;
        fields.cell = cell;
        fields.cost = cost;
        fields.direction = direction;
        return node;
    }

    // Return a node once per Create: pushed twice, it would be handed out to two owners.
    void JumpPointNode::ReturnTo(Pool& pool, const Ref<JumpPointNode>& node)
    {
        // Otherwise an idle node would keep its former chain of parents referenced.
        node->parent = nullptr;
        pool.Push(node);
    }

    void JumpPointNode::Release(const Ref<JumpPointNode>& node)
    {
        EnsureClassInitialized<JumpPointNode>();
        ReturnTo(*s_Pool.Get(), node);
    }

    void JumpPointNode::ReleaseAll(const Ref<List<Ref<JumpPointNode>>>& nodes)
    {
        EnsureClassInitialized<JumpPointNode>();
        Pool& pool = *s_Pool.Get();
        const List<Ref<JumpPointNode>>& list = *nodes;
        // The list keeps its entries, so the caller clears it afterwards, as the search's Reset
        // does.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            ReturnTo(pool, list[i]);
    }

    int32_t JumpPointNode::CountPooled()
    {
        EnsureClassInitialized<JumpPointNode>();
        return s_Pool.Get()->get_Count();
    }
}
