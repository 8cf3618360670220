#pragma once
// "TarvoGame.JumpDirection" and "TarvoGame.JumpPointNode": the eight moves as
// bits, and one node of a jump-point search, recycled through a pool shared
// by every search.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TarvoGame
{
    // Bit 1 << i is entry i of the search's direction table; 0 means no
    // arrival direction (the start node).
    enum class JumpDirection : int32_t
    {
        None = 0,
        Up = 1,
        Right = 2,
        Down = 4,
        Left = 8,
        UpRight = 16,
        DownRight = 32,
        DownLeft = 64,
        UpLeft = 128
    };

    class JumpPointNode : public ScriptObject
    {
        TARVO_CLASS_NAMED(JumpPointNode, ScriptObject, "JumpPointNode", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        // A pooled node when there is one, else a new one, with all four fields set.
        static Ref<JumpPointNode> Create(const Ref<JumpPointNode>& parent, TileMapKit::TileIndex cell, float cost, int32_t direction);
        // Drops the parent link and puts the node back in the pool.
        static void Release(const Ref<JumpPointNode>& node);
        // Release of every node of the list, in list order: a search hands
        // back all its nodes at once, so the pool is reached once for them.
        static void ReleaseAll(const Ref<List<Ref<JumpPointNode>>>& nodes);
        static int32_t CountPooled();

        Ref<JumpPointNode> parent;
        TileMapKit::TileIndex cell;
        float cost = 0;
        int32_t direction = 0;

    private:
        typedef Stack<Ref<JumpPointNode>> Pool;
        static void ReturnTo(Pool& pool, const Ref<JumpPointNode>& node);

        static inline StaticRef<Pool> s_Pool;
    };
}
