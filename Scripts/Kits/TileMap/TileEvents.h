/*
 * Carries the arguments of three tile map notifications and declares the delegate type that
 * receives each of them. A notification is built by filling one of the structs, through its
 * constructor or Ctor, and is passed by value to a handler of the matching type. The painted and
 * erase structs have the same members and reach the brush and game object through the tile they
 * hold, while the chunk struct holds a chunk in place of a tile. Those two tile structs must keep
 * identical member names, because one registration template serves both.
 */
#pragma once
// The tile map's event arguments and handlers: a tile was painted, a tile is
// about to be erased, a chunk was created. The events themselves are
// PaintTools'.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    // Forward declarations are enough for holding a Ref, and keep the headers of both classes out
    // of this one.
    class TileSystem;
    class Chunk;

    struct TilePaintedEventArgs
    {
        TARVO_STRUCT_NAMED(TilePaintedEventArgs, "TilePaintedEventArgs", "TileMapKit", KitTexts::kGameImage)
        Ref<TileSystem> tileSystem;
        TileIndex tileIndex;
        Ref<TileData> tile;

        TilePaintedEventArgs() = default;
        TilePaintedEventArgs(const Ref<TileSystem>& system, TileIndex index, const Ref<TileData>& data) { Ctor(system, index, data); }
        void Ctor(const Ref<TileSystem>& system, TileIndex index, const Ref<TileData>& data)
        {
            tileSystem = system;
            tileIndex = index;
            tile = data;
        }
        // Reads through tile without a test, so tile must refer to an object; a
        // default-constructed value has to be filled by Ctor first.
        Ref<Brush> get_Brush() const { return tile->brush; }
        Ref<TarvoEngine::GameObject> get_GameObject() const { return tile->gameObject; }
    };

    struct WillEraseTileEventArgs
    {
        TARVO_STRUCT_NAMED(WillEraseTileEventArgs, "WillEraseTileEventArgs", "TileMapKit", KitTexts::kGameImage)
        Ref<TileSystem> tileSystem;
        TileIndex tileIndex;
        Ref<TileData> tile;

        WillEraseTileEventArgs() = default;
        WillEraseTileEventArgs(const Ref<TileSystem>& system, TileIndex index, const Ref<TileData>& data) { Ctor(system, index, data); }
        void Ctor(const Ref<TileSystem>& system, TileIndex index, const Ref<TileData>& data)
        {
            tileSystem = system;
            tileIndex = index;
            tile = data;
        }
        Ref<Brush> get_Brush() const { return tile->brush; }
        Ref<TarvoEngine::GameObject> get_GameObject() const { return tile->gameObject; }
    };

    struct ChunkCreatedEventArgs
    {
        TARVO_STRUCT_NAMED(ChunkCreatedEventArgs, "ChunkCreatedEventArgs", "TileMapKit", KitTexts::kGameImage)
        Ref<TileSystem> tileSystem;
        Ref<Chunk> chunk;
        // The cell whose write created the chunk.
        TileIndex tileIndex;

        ChunkCreatedEventArgs() = default;
        ChunkCreatedEventArgs(const Ref<TileSystem>& system, const Ref<Chunk>& created, TileIndex index) { Ctor(system, created, index); }
        void Ctor(const Ref<TileSystem>& system, const Ref<Chunk>& created, TileIndex index)
        {
            tileSystem = system;
            chunk = created;
            tileIndex = index;
        }
        // Only declared, because Chunk is just a forward declaration at this point and its members
        // cannot be reached inline.
        Ref<TarvoEngine::GameObject> get_GameObject() const;
    };

    // With a by-value parameter, a handler that assigns to a field changes its own copy, while the
    // objects behind the Refs stay shared.
    class TilePaintedEventHandler : public DelegateOf<TilePaintedEventHandler, void(TilePaintedEventArgs)>
    {
        TARVO_CLASS_NAMED(TilePaintedEventHandler, MulticastDelegate, "TilePaintedEventHandler", "TileMapKit", KitTexts::kGameImage)
    };

    class WillEraseTileEventHandler : public DelegateOf<WillEraseTileEventHandler, void(WillEraseTileEventArgs)>
    {
        TARVO_CLASS_NAMED(WillEraseTileEventHandler, MulticastDelegate, "WillEraseTileEventHandler", "TileMapKit", KitTexts::kGameImage)
    };

    class ChunkCreatedEventHandler : public DelegateOf<ChunkCreatedEventHandler, void(ChunkCreatedEventArgs)>
    {
        TARVO_CLASS_NAMED(ChunkCreatedEventHandler, MulticastDelegate, "ChunkCreatedEventHandler", "TileMapKit", KitTexts::kGameImage)
    };
}
