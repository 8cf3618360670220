/*
 * Copies the device's drawing state, the current camera and two global depth textures into a
 * snapshot, and writes them back later. The camera and the render target are kept as instance IDs
 * and looked up again on restore, so the snapshot holds no pointer to either. The camera stack
 * state is kept as a plain pointer and must still be valid by then. Both functions must get a
 * context whose global properties are the ones to be preserved.
 */
#include "Runtime/Rendering/Camera/DeviceStateSnapshot.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
struct SnapshotTextureNames
{
    SnapshotTextureNames()
    {
        depth.Init("_CameraDepthTexture");
        depthNormals.Init("_CameraDepthNormalsTexture");
    }
    Varnith::FastPropertyName depth;
    Varnith::FastPropertyName depthNormals;
};

// Built on the first call, so the names are interned then and not during static initialization.
const SnapshotTextureNames& GetSnapshotTextureNames()
{
    static const SnapshotTextureNames names;
    return names;
}

// Returns false and leaves out untouched when the sheet has no such texture; the result becomes
// the flag that restore checks.
bool SaveSnapshotTexture(const ShaderPropertySheet& sheet, int32_t nameID, ShaderPropertySheet::TextureProperty& out)
{
    const int32_t offset = sheet.FindTextureOffset(nameID);
    if (offset < 0)
        return false;
    out = sheet.GetTextureEntry(offset);
    return true;
}
}

void SaveDeviceState(DeviceStateSnapshot& snapshot, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    snapshot.viewport = device.GetViewport();
    snapshot.scissor = device.GetScissorRect();
    snapshot.scissorEnabled = device.IsScissorEnabled();
    RenderTexture* active = RenderTexture::GetActive(0);
    // ID 0 also stands for no current camera below.
    snapshot.activeRenderTextureID = active != nullptr ? active->GetInstanceID() : 0;
    snapshot.sRGBWrite = device.GetSRGBWrite();
    const RenderManager& manager = GetRenderManager();
    Camera* current = manager.GetCurrentCameraPtr();
    snapshot.currentCameraID = current != nullptr ? current->GetInstanceID() : 0;
    snapshot.stackState = manager.GetCurrentStackState();
    snapshot.viewMatrix = device.GetViewMatrix();
    snapshot.worldMatrix = device.GetWorldMatrix();
    snapshot.projectionMatrix = device.GetProjectionMatrix();
    const SnapshotTextureNames& names = GetSnapshotTextureNames();
    snapshot.hasDepthTexture = SaveSnapshotTexture(context.globalProperties, names.depth.index, snapshot.depthTexture);
    snapshot.hasDepthNormalsTexture = SaveSnapshotTexture(context.globalProperties, names.depthNormals.index, snapshot.depthNormalsTexture);
}

void RestoreDeviceState(const DeviceStateSnapshot& snapshot, ShaderPassContext& context)
{
    Camera* camera = PPtr<Camera>(snapshot.currentCameraID);
    GetRenderManager().SetCurrentCamera(camera, snapshot.stackState);
    // The camera's setup has to come before the device calls below, so that the saved values have
    // the last word over whatever it sets.
    if (camera != nullptr)
        camera->SetupRenderFresh(context, 0);
    RenderTexture* target = PPtr<RenderTexture>(snapshot.activeRenderTextureID);
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(snapshot.sRGBWrite);
    device.SetViewport(snapshot.viewport);
    // The saved rectangle is applied only if the scissor test was on; otherwise just the off state
    // comes back.
    if (snapshot.scissorEnabled)
        device.SetScissorRect(snapshot.scissor);
    else
        device.DisableScissor();
    device.SetProjectionMatrix(snapshot.projectionMatrix);
    device.SetViewMatrix(snapshot.viewMatrix);
    device.SetWorldMatrix(snapshot.worldMatrix);
    SetCameraWorldClipPlanes(device);
    const SnapshotTextureNames& names = GetSnapshotTextureNames();
    // An entry that was absent at save time is not written, so the sheet keeps what it holds now.
    if (snapshot.hasDepthTexture)
        context.globalProperties.SetTextureEntryRaw(names.depth.index, snapshot.depthTexture);
    if (snapshot.hasDepthNormalsTexture)
        context.globalProperties.SetTextureEntryRaw(names.depthNormals.index, snapshot.depthNormalsTexture);
}
