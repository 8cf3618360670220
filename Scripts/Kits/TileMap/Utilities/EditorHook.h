#pragma once
// "TileMapKit.EditorHook": how the kit reports progress and created objects
// to an editor, and whether emptied chunks are removed. The shared default
// hook shows nothing; an editor build may install a derived one.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace TileMapKit
{
    class TileSystem;

    class EditorHook : public ScriptObject
    {
        TARVO_CLASS_NAMED(EditorHook, ScriptObject, "EditorHook", "TileMapKit", KitTexts::kGameImage)
    public:
        // When a chunk whose tiles are all gone is removed: 0 always outside
        // play mode, in play mode when the tile system's eraseEmptyChunks is
        // set; 1 never; 2 when eraseEmptyChunks is set; others as 0.
        int32_t emptyChunkPreference = 2;

        virtual void ObjectCreated(const Ref<TarvoEngine::Object>&) {}
        virtual void ClearProgressBar() {}
        virtual void DisplayProgressBar(const Ref<String>&, const Ref<String>&, float) {}
        virtual bool DisplayCancelableProgressBar(const Ref<String>&, const Ref<String>&, float) { return false; }

        // The shared default hook.
        static void StaticCtor();
        static Ref<EditorHook> get_Instance();
        static void set_Instance(const Ref<EditorHook>& hook);
        // The switch the tile system sets around long operations.
        static bool get_ShowProgress() { return s_ShowProgress; }
        static void set_ShowProgress(bool value) { s_ShowProgress = value; }

        static bool ShouldEraseEmptyChunks(const Ref<TileSystem>& system);
        static void NotifyObjectCreated(const Ref<TarvoEngine::Object>& object) { get_Instance()->ObjectCreated(object); }
        static void ClearProgress() { get_Instance()->ClearProgressBar(); }
        static void DisplayProgress(const Ref<String>& title, const Ref<String>& info, float progress);
        // True when a cancel was requested.
        static bool DisplayCancelableProgress(const Ref<String>& title, const Ref<String>& info, float progress);

    private:
        static inline StaticRef<EditorHook> s_Instance;
        static inline bool s_ShowProgress = true;
    };

    // Sets EditorHook.ShowProgress for a scope and restores it however the
    // scope ends.
    class ShowProgressScope
    {
    public:
        explicit ShowProgressScope(bool value) : m_Previous(EditorHook::get_ShowProgress()) { EditorHook::set_ShowProgress(value); }
        ~ShowProgressScope() { EditorHook::set_ShowProgress(m_Previous); }
        ShowProgressScope(const ShowProgressScope&) = delete;
        ShowProgressScope& operator=(const ShowProgressScope&) = delete;

    private:
        bool m_Previous;
    };
}
