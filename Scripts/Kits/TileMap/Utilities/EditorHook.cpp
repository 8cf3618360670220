/*
 * Routes progress calls and the decision on removing emptied chunks to the hook installed at that
 * moment. Both accessors run class initialization first, so the default hook exists before it is
 * read.
 */
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    void EditorHook::StaticCtor() { s_Instance = New<EditorHook>(); }

    Ref<EditorHook> EditorHook::get_Instance()
    {
        EnsureClassInitialized<EditorHook>();
        return s_Instance.Get();
    }

    void EditorHook::set_Instance(const Ref<EditorHook>& hook)
    {
        // Must come before the assignment: otherwise a later first initialization would run
        // StaticCtor and put the default hook over this one.
        EnsureClassInitialized<EditorHook>();
        s_Instance = hook;
    }

    bool EditorHook::ShouldEraseEmptyChunks(const Ref<TileSystem>& system)
    {
        switch (get_Instance()->emptyChunkPreference)
        {
            case 1:
                return false;
            case 2:
                return system->eraseEmptyChunks;
            default:
                return !KitPlayMode::IsPlaying() || system->eraseEmptyChunks;
        }
    }

    void EditorHook::DisplayProgress(const Ref<String>& title, const Ref<String>& info, float progress)
    {
        if (s_ShowProgress)
            get_Instance()->DisplayProgressBar(title, info, progress);
    }

    bool EditorHook::DisplayCancelableProgress(const Ref<String>& title, const Ref<String>& info, float progress)
    {
        // With progress switched off the hook is not asked at all, so no cancel can be reported.
        return s_ShowProgress && get_Instance()->DisplayCancelableProgressBar(title, info, progress);
    }
}
