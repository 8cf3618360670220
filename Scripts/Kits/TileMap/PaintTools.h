#pragma once
// "TileMapKit.PaintTools": the tile map's process-wide events and the line
// of cells between two cells. Handlers are
// added and removed with compare-and-swap loops over immutable delegate
// chains, safe from any thread; a raise reads the chain once and calls the
// handlers in subscription order, and does nothing without subscribers.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/TileMap/TileEvents.h"

namespace TileMapKit
{
    class ITileContext;

    class PaintTools : public ScriptObject
    {
        TARVO_CLASS_NAMED(PaintTools, ScriptObject, "PaintTools", "TileMapKit", KitTexts::kGameImage)
    public:
        static void add_TilePainted(const Ref<TilePaintedEventHandler>& handler) { CombineAtomically(s_TilePainted, handler); }
        static void remove_TilePainted(const Ref<TilePaintedEventHandler>& handler) { RemoveAtomically(s_TilePainted, handler); }
        static void add_WillEraseTile(const Ref<WillEraseTileEventHandler>& handler) { CombineAtomically(s_WillEraseTile, handler); }
        static void remove_WillEraseTile(const Ref<WillEraseTileEventHandler>& handler) { RemoveAtomically(s_WillEraseTile, handler); }
        static void add_ChunkCreated(const Ref<ChunkCreatedEventHandler>& handler) { CombineAtomically(s_ChunkCreated, handler); }
        static void remove_ChunkCreated(const Ref<ChunkCreatedEventHandler>& handler) { RemoveAtomically(s_ChunkCreated, handler); }

        // The context's tile system and cell, and the tile.
        static void RaiseTilePainted(const Ref<ITileContext>& context, const Ref<TileData>& tile);
        static void RaiseWillEraseTile(const WillEraseTileEventArgs& args);
        static void RaiseChunkCreated(const ChunkCreatedEventArgs& args);

        // The cells of the line from one cell to another, both included, by
        // integer stepping over columns and rows; output is cleared first.
        static void Line(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to);

    private:
        static inline StaticRef<TilePaintedEventHandler> s_TilePainted;
        static inline StaticRef<WillEraseTileEventHandler> s_WillEraseTile;
        static inline StaticRef<ChunkCreatedEventHandler> s_ChunkCreated;
    };
}
