#pragma once
// Forward shadows: while the forward loop prepares its objects it learns
// which lights cast shadows onto which receivers; before the passes it gets
// each light's map (from the camera's cache or by the lighting's shadow-map
// job), turns the main directional light's map into a screen-space mask
// when the tier asks for it, and at draw time sets each light's shadow
// values and keywords. The maps themselves are the lighting's.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"

struct ForwardDrawState;

// Receiver bounds grow by this on every side before a job starts.
const float kShadowReceiverBoundsMargin = 0.01f;

// Grows the light's record by the receiver's bounds, or appends one; a light
// that is not directional and whose sphere starts beyond the shadow distance
// (camera-space depth minus its range, or an area light's second extent)
// gets none.
void AddShadowedLight(const AABB& receiverBounds, const void* light, const ShadowLightInfo& info, const Matrix4x4f& view,
    dynamic_array<ShadowedLight>& list, float shadowDistance);

// The main receivers' bounds or a shadowed light, for a receiver object lit
// by block while preparing; additional lights only when the subshader's
// additional-light passes take shadows.
void CollectShadowReceiver(ForwardShaderRenderLoop& loop, const AABB& bounds, const ForwardLightBlock& block, bool additionalShadows,
    float shadowDistance);

// Each record's map from the camera's cache, else a started job for its
// widened receiver bounds; a main light with neither stops being the main
// shadow light. Records of the main light itself are skipped.
void PrepareShadowMaps(ForwardShaderRenderLoop& loop);

// Renders the maps the records need before the forward passes (see the
// loop flags for soft shadows and shadows at all), storing new ones in the
// camera's cache; sets the camera up afresh when any light casts shadows.
void RenderShadowMaps(ForwardShaderRenderLoop& loop, uint32_t cameraSetupFlags, ShaderPassContext& context);

// Releases the started jobs.
void ReleaseShadowMaps(ForwardShaderRenderLoop& loop);

// The record of a light the loop's draws shadow (the main one included),
// or null.
const ShadowedLight* FindShadowedLight(const ForwardShaderRenderLoop& loop, const void* light);

// Built-in keyword indices of the shadow keywords.
enum ShadowKeyword : int32_t
{
    kKeywordShadowsDepth = 5,
    kKeywordShadowsScreen = 6,
    kKeywordShadowsCube = 7,
    kKeywordShadowsSoft = 8,
    kKeywordShadowsSplitSpheres = 9,
    kKeywordShadowsSingleCascade = 10
};
// The property id of "_ShadowMapTexture", which receivers sample.
int32_t GetShadowMapTextureName();

// The light's shadow keywords: SHADOWS_SOFT for soft shadows where soft
// shadows are allowed, SHADOWS_SPLIT_SPHERES for a shadowed directional
// light under shadow projection 1, and exactly one of SHADOWS_SCREEN (the
// mask is in use), SHADOWS_CUBE (point lights) or SHADOWS_DEPTH.
void SetShadowKeywords(ShaderPassContext& context, const ShadowLightInfo& info, bool screenSpace, bool softShadows, int32_t shadowProjection);
// The five, with SHADOWS_SINGLE_CASCADE.
void ClearShadowKeywords(ShaderPassContext& context);

// The record's shadow values: _ShadowMapTexture, _LightPositionRange (point
// lights), _LightShadowData and tarvo_LightmapFade, _ShadowOffsets0-3;
// false (nothing set) without a texture.
bool SetShadowParams(GfxDevice& device, ShaderPassContext& context, const ShadowedLight& record, const Vector4f& shadowFade);

// At draw time: the record's values and keywords (screen-space for a
// directional light whose mask is in use), else the keywords cleared.
void SetupShadowsForLight(ForwardDrawState& state, ShaderPassContext& context, const ForwardShaderRenderLoop& loop, const ShadowedLight* record);
