/*
 * Connects the texture classes to the engine's startup and shutdown. The registration function
 * attaches two hooks to the Texture class and registers the concrete classes; the hooks later
 * install and remove the process-wide services that textures use. The texture ID map is created
 * first and destroyed last, so the other services come and go while it exists.
 */
#include "Runtime/Graphics/GraphicsRegistration.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadInstallation.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/Graphics/Cubemap/CubemapArray.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Graphics/Mesh/MeshBatchingRegistration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Holds no state and forwards to static or free functions, so callers behind the interface need
// not know the texture classes.
class TextureModule : public ITextureModule
{
public:
    void SetMasterTextureLimit(int32_t limit, bool reloadTextures) override { Texture::SetMasterTextureLimit(limit, reloadTextures); }
    void SetAnisotropicFilteringMode(int32_t mode, bool force) override { Texture::SetAnisotropicFilteringMode(mode, force); }
    void UpdateCustomRenderTextures() override { RunCustomRenderTexturesUpdate(); }
};

// Installed by address, so it has static lifetime and is uninstalled rather than destroyed.
TextureModule s_TextureModule;

// The device's reload after its context was lost.
void ReuploadAllTextures()
{
    Texture::ReloadAll(true, true, false);
}

void InitializeTextureClass()
{
    Texture::TextureIdMap::Initialize();
    SetTextureModule(&s_TextureModule);
    GetGfxDeviceHooks().reuploadAllTextures = &ReuploadAllTextures;
    // The global pass context's sheet, while graphics run.
    SetGlobalPropertySheetProvider(&GetGlobalShaderPropertySheet);
    InstallAsyncUploadManager();
    // The built-in textures are not made here; their creation waits until engine graphics report
    // that they are initialized.
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Register(&InitializeBuiltinTextures);
}

// The callback goes first, so it can no longer create built-in textures. Those are then cleaned up
// while the upload manager and the ID map still exist.
void CleanupTextureClass()
{
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Unregister(&InitializeBuiltinTextures);
    CleanupBuiltinTextures();
    UninstallAsyncUploadManager();
    GetGfxDeviceHooks().reuploadAllTextures = nullptr;
    SetGlobalPropertySheetProvider(nullptr);
    SetTextureModule(nullptr);
    Texture::TextureIdMap::Cleanup();
}
}

void RegisterGraphicsClasses()
{
    // The hooks are stored here and run later, when the class system initializes and cleans up
    // Texture.
    SetClassHooks(TypeRecords::Texture, &InitializeTextureClass, nullptr, &CleanupTextureClass);
    RegisterTexture2DClass();
    RegisterRenderTextureClass();
    RegisterCubemapClass();
    RegisterTexture2DArrayClass();
    RegisterCubemapArrayClass();
    RegisterTexture3DClass();
    RegisterLowerResBlitTextureClass();
    RegisterMeshClass();
    RegisterMeshBatching();
}
