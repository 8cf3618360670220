#pragma once
// The shader state of an object's forward lights: the base pass's main
// light and four vertex lights, one additional per-pixel light, the
// vertex-lit path's eight lights, the light's world-to-light matrix, its
// type keywords, colour and cookie, and the light's scissor rectangle.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class GfxDevice;

// The textures of lights without a cookie: the render settings' spot
// cookie, and the attenuation curve for point lights.
struct ForwardLightTextures
{
    LightTextureValue spot;
    LightTextureValue point;
};
ForwardLightTextures GetForwardLightTextures();

void SetLightKeywords(const SharedLightData& light, ShaderKeywordSet& keywords);
// "tarvo_WorldToLight" of the light; false (nothing to write) for a
// directional light without cookie and for other types.
bool SetupLightMatrix(const SharedLightData& light, Matrix4x4f& out);
void SetLightColorAndCookie(GfxDevice& device, const CameraLight& light, ShaderPassContext& context, const ForwardLightTextures& textures, float factor);
void SetupForwardBaseLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block, const ForwardLightTextures& textures);
void SetupForwardAddLight(GfxDevice& device, ShaderPassContext& context, const CameraLight& light, const ForwardLightTextures& textures, float fade);
// Up to eight of the block's vertex lights in view space.
void SetupVertexLitLights(GfxDevice& device, ShaderKeywordSet& keywords, const ForwardLightBlock& block);
// The light's rect of the first eye in the viewport's pixels; false for
// directional lights.
bool GetLightScissorRect(const CameraLight& light, const RectInt& viewport, RectInt& rect);
