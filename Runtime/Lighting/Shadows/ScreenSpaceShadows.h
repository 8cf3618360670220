#pragma once
// A directional light's cascaded shadow map collected into a screen-sized
// mask ("Screenspace ShadowMap") by one full-screen quad with the built-in
// screen-space-shadows material; receivers then sample the mask instead of
// the cascades.
#include <cstdint>

class Camera;
class RenderTexture;
class SharedLightData;
struct ShaderPassContext;

// The pass of the "ShadowmapFilter" tags the light's filtering asks for:
// soft (type 2, soft shadows allowed, shader level 30 or more) and whether
// the camera's projection is explicit with a last row that is not
// (0, 0, 0, 1); 0 when no pass carries the tag wanted.
int32_t ChooseScreenSpaceShadowPass(bool soft, bool inverseProjection, const char* const* passTags, int32_t passCount);

// The mask, or null. Without the built-in setting (or its material) the
// warning is logged once per process and null returned; the map is then
// the caller's to release. Otherwise the map goes back to the pool once
// collected (not for single-pass stereo).
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightData& light, RenderTexture& shadowMap, int32_t shadowType, int32_t projection,
    ShaderPassContext& passContext, uint32_t setActiveFlags);
