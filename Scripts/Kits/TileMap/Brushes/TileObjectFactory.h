#pragma once
// The replaceable creator of tile objects. The holder keeps the current
// factory (the default one until another is set) and a separate edit-time
// slot that the player never fills.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/TileMap/TileData.h"

namespace TileMapKit
{
    class TileSystem;

    // One shared record, refilled for every call.
    class TileObjectFactoryArgs : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileObjectFactoryArgs, ScriptObject, "TileObjectFactoryArgs", "TileMapKit", KitTexts::kGameImage)
    public:
        Ref<TileSystem> tileSystem;
        Ref<TileData> tile;
    };

    class TileObjectFactory : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileObjectFactory, ScriptObject, "TileObjectFactory", "TileMapKit", KitTexts::kGameImage)
    public:
        // The default: a plain copy of the prefab, and deferred destruction.
        virtual Ref<TarvoEngine::GameObject> Create(const Ref<TarvoEngine::GameObject>& prefab, const Ref<TileObjectFactoryArgs>& args);
        virtual void Destroy(const Ref<TarvoEngine::GameObject>& object, const Ref<TileObjectFactoryArgs>& args);
    };

    class TileObjectFactories : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileObjectFactories, ScriptObject, "TileObjectFactories", "TileMapKit", KitTexts::kGameImage)
    public:
        static void StaticCtor();
        // Falls back to the default factory when none is set.
        static Ref<TileObjectFactory> get_Current();
        static void set_Current(const Ref<TileObjectFactory>& factory);
        static Ref<TileObjectFactory> get_EditTime();
        static void set_EditTime(const Ref<TileObjectFactory>& factory);
        // The current factory while playing, else the edit-time one (the
        // current one when that slot is empty).
        static Ref<TileObjectFactory> Pick();
        // The shared args filled with the system and the tile.
        static Ref<TileObjectFactoryArgs> Args(const Ref<TileSystem>& system, const Ref<TileData>& tile);

    private:
        static inline StaticRef<TileObjectFactory> s_Default;
        static inline StaticRef<TileObjectFactory> s_Current;
        static inline StaticRef<TileObjectFactory> s_EditTime;
        static inline StaticRef<TileObjectFactoryArgs> s_Args;
    };
}
