/*
 * Turns the render target a record names into a texture while a command buffer runs.
 * FillCommandBufferBuiltinTargets stores the current camera's built-in textures in the buffer, and
 * ResolveCommandBufferTarget reads them back or looks up a temporary texture by name. The fill and
 * the setup of the active temporary textures must therefore come before any target that depends on
 * them is resolved.
 */
#include "Runtime/Rendering/CommandBuffers/CommandBufferTargets.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
const char* CommandBufferPropertyNameText(int32_t nameID)
{
    // The result goes to a %s format, which must not get a null pointer.
    const char* name = Varnith::FastPropertyName(nameID).GetName();
    return name != nullptr ? name : "";
}
}

void FillCommandBufferBuiltinTargets(RenderingCommandBuffer& buffer)
{
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    // Without a current camera every type is set to null, so nothing from an earlier fill is used.
    for (int32_t type = 0; type < kCommandBufferBuiltinTargetCount; ++type)
        buffer.SetBuiltinTarget(type, camera != nullptr ? GetBuiltinRenderTexture(*camera, type) : nullptr);
}

// The built-in type wins over the name. False means a warning was logged and the texture is null.
bool ResolveCommandBufferTarget(RenderingCommandBuffer& buffer, const RenderTargetRef& target, const char* op,
                                RenderTexture*& texture)
{
    const int32_t type = target.builtinType;
    if (type == 1)
    {
        texture = RenderTexture::GetActive(0);
        return true;
    }
    if (type >= 2 && type < kCommandBufferBuiltinTargetCount)
    {
        texture = buffer.GetBuiltinTarget(type);
        // Type 2 may be null and still counts as found; the higher types may not.
        if (texture != nullptr || type == 2)
            return true;
        LogMessageOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)", type,
                              buffer.GetName().c_str(), op),
                       kLogModeWarning, 0);
        return false;
    }
    // The target names nothing: texture is left untouched, so the caller must have set it
    // beforehand.
    if (target.nameID == -1)
        return true;
    texture = FindCommandBufferTempRT(buffer, target.nameID);
    if (texture != nullptr)
        return true;
    LogMessageOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                          CommandBufferPropertyNameText(target.nameID), buffer.GetName().c_str(), op),
                   kLogModeWarning, 0);
    return false;
}

// Returns null both for an unknown name, which the caller reports, and for a buffer not set up to
// run, which is logged here.
RenderTexture* FindCommandBufferTempRT(const RenderingCommandBuffer& buffer, int32_t nameID)
{
    const CommandBufferTempRTs* active = buffer.GetActiveTempRTs();
    if (active == nullptr)
    {
        ErrorString(Format("CommandBuffer %s FindTempRT %s called while command buffer is not setup for execution (m_ActiveTempRTs is NULL)",
                           buffer.GetName().c_str(), CommandBufferPropertyNameText(nameID))
                        .c_str());
        return nullptr;
    }
    for (const CommandBufferTempRT& temp : *active)
        if (temp.nameID == nameID)
            return temp.texture;
    return nullptr;
}
