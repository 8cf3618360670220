/*
 * Holds one replaceable pointer for each neighbour that textures call into, so that textures need
 * not link against those modules. The setters overwrite the previous pointer without taking
 * ownership, and passing null uninstalls it; the run functions then do nothing.
 */
#include "Runtime/Graphics/Texture/TextureSeams.h"

namespace
{
IAsyncUploadManager* s_AsyncUploadManager = nullptr;
SpriteRenderDataRefresh s_SpriteRefresh = nullptr;
GlobalPropertySheetProvider s_GlobalSheetProvider = nullptr;
CustomRenderTexturesUpdate s_CustomRenderTexturesUpdate = nullptr;
}

IAsyncUploadManager* GetAsyncUploadManager() { return s_AsyncUploadManager; }
void SetAsyncUploadManager(IAsyncUploadManager* manager) { s_AsyncUploadManager = manager; }

void SetSpriteRenderDataRefresh(SpriteRenderDataRefresh refresh) { s_SpriteRefresh = refresh; }

void RefreshSpriteRenderData()
{
    if (s_SpriteRefresh != nullptr)
        s_SpriteRefresh();
}

void SetCustomRenderTexturesUpdate(CustomRenderTexturesUpdate update) { s_CustomRenderTexturesUpdate = update; }

void RunCustomRenderTexturesUpdate()
{
    if (s_CustomRenderTexturesUpdate != nullptr)
        s_CustomRenderTexturesUpdate();
}

void SetGlobalPropertySheetProvider(GlobalPropertySheetProvider provider) { s_GlobalSheetProvider = provider; }

ShaderPropertySheet* GetGlobalPropertySheet()
{
    // The provider is asked on each call and its result is not cached, so callers see a sheet that
    // changes or disappears.
    return s_GlobalSheetProvider != nullptr ? s_GlobalSheetProvider() : nullptr;
}
