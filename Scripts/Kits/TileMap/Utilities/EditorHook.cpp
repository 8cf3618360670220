#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    Ref<EditorHook> EditorHook::get_Instance()
    {
        if (s_Instance.Get().IsNull())
            s_Instance = New<EditorHook>();
        return s_Instance.Get();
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
        return s_ShowProgress && get_Instance()->DisplayCancelableProgressBar(title, info, progress);
    }
}
