#include "Scripts/Game/Pathfinding/JumpPointNode.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

namespace TarvoGame
{
    void JumpPointNode::StaticCtor() { s_Pool = New<Stack<Ref<JumpPointNode>>>(); }

    Ref<JumpPointNode> JumpPointNode::Create(const Ref<JumpPointNode>& parent, TileMapKit::TileIndex cell, float cost, int32_t direction)
    {
        EnsureClassInitialized<JumpPointNode>();
        Ref<Stack<Ref<JumpPointNode>>> pool = s_Pool.Get();
        Ref<JumpPointNode> node = pool->get_Count() > 0 ? pool->Pop() : New<JumpPointNode>();
        node->parent = parent;
        node->cell = cell;
        node->cost = cost;
        node->direction = direction;
        return node;
    }

    void JumpPointNode::Release(const Ref<JumpPointNode>& node)
    {
        EnsureClassInitialized<JumpPointNode>();
        node->parent = nullptr;
        s_Pool.Get()->Push(node);
    }

    int32_t JumpPointNode::CountPooled()
    {
        EnsureClassInitialized<JumpPointNode>();
        return s_Pool.Get()->get_Count();
    }
}
