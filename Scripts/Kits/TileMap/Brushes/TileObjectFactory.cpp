/*
 * Supplies the factory that makes and destroys tile objects, with a default that copies the prefab
 * and ignores its args. Pick chooses between the play and edit-time slots through their getters.
 * The slots and the args record are static, so each accessor first makes sure StaticCtor has run.
 */
#include "Scripts/Kits/TileMap/Brushes/TileObjectFactory.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Object;

    Ref<GameObject> TileObjectFactory::Create(const Ref<GameObject>& prefab, const Ref<TileObjectFactoryArgs>&) { return Object::Instantiate<GameObject>(prefab); }

    void TileObjectFactory::Destroy(const Ref<GameObject>& object, const Ref<TileObjectFactoryArgs>&) { Object::Destroy(object); }

    void TileObjectFactories::StaticCtor()
    {
        // The default is kept apart from the current slot so that it survives a replacement. The
        // edit-time slot stays empty here, which makes Pick fall back to the current factory.
        s_Default = New<TileObjectFactory>();
        s_Current = s_Default.Get();
        s_Args = New<TileObjectFactoryArgs>();
    }

    Ref<TileObjectFactory> TileObjectFactories::get_Current()
    {
        EnsureClassInitialized<TileObjectFactories>();
        Ref<TileObjectFactory> current = s_Current.Get();
        return current.IsNull() ? s_Default.Get() : current;
    }

    void TileObjectFactories::set_Current(const Ref<TileObjectFactory>& factory)
    {
        EnsureClassInitialized<TileObjectFactories>();
        // Null is accepted: get_Current then returns the default again.
        s_Current = factory;
    }

    Ref<TileObjectFactory> TileObjectFactories::get_EditTime()
    {
        EnsureClassInitialized<TileObjectFactories>();
        return s_EditTime.Get();
    }

    void TileObjectFactories::set_EditTime(const Ref<TileObjectFactory>& factory)
    {
        EnsureClassInitialized<TileObjectFactories>();
        s_EditTime = factory;
    }

    Ref<TileObjectFactory> TileObjectFactories::Pick()
    {
        if (KitPlayMode::IsPlaying())
            return get_Current();
        Ref<TileObjectFactory> editTime = get_EditTime();
        return editTime.IsNull() ? get_Current() : editTime;
    }

    Ref<TileObjectFactoryArgs> TileObjectFactories::Args(const Ref<TileSystem>& system, const Ref<TileData>& tile)
    {
        EnsureClassInitialized<TileObjectFactories>();
        Ref<TileObjectFactoryArgs> args = s_Args.Get();
        // The same record is handed out each time, so a second Args call overwrites what the first
        // caller still holds. Use the result before asking again, and copy the fields to keep
        // them.
        args->tileSystem = system;
        args->tile = tile;
        return args;
    }
}
