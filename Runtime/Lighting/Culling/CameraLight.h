#pragma once
// The lights that matter to one camera's render: one CameraLight per light,
// holding a reference to its record and what the renderers read per light
// and per view, in a CameraLightList that the cull results own. The list's
// order is fixed: directional lights (the main one first), visible spot
// lights then the callbacks' spot lights, visible point lights then the
// callbacks' point lights, fading spot lights, fading point lights.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Objects/Modules/LightModule.h"

// Bit 3 of a light's baking mask, which the list gathers per kind of light.
const int32_t kLightmappingMaskBit3 = 8;

struct CameraShadowCulling;

struct CameraLight
{
    // One reference held for the record's lifetime.
    SharedLightData* lightData;
    int32_t probeOcclusionLightIndex;
    int32_t occlusionMaskChannel;
    int32_t lightmappingMask;
    // Index among the frame's shadowed lights; -1 none.
    int32_t shadowIndex;
    // Inside the shadow distance.
    bool shadowVisible;
    // Covers part of the screen; false for fading lights.
    bool visible;
    int32_t bakeKind;
    uint32_t cullingMask;
    bool reachesNearPlane;
    bool reachesFarPlane;
    AABB bounds;
    // Viewport fractions per eye; the second only in stereo.
    Rectf screenRects[2];
    bool stereo;
    bool hasCookie;
    LightTextureValue cookieValue;
    int32_t renderMode;
    int32_t type;
    // Spot and point lights: the culling sphere, and position with range.
    Vector4f boundingSphere;
    Vector4f positionAndRange;
    float luminance;
    bool fading;
    float fadeWeight;
};

class CameraLightList
{
public:
    explicit CameraLightList(MemoryLabel label) : lights(label) {}
    ~CameraLightList() { Clear(); }
    CameraLightList(const CameraLightList&) = delete;
    CameraLightList& operator=(const CameraLightList&) = delete;

    // Releases every record's reference and zeroes the counts.
    void Clear();
    // The record index of the first fading light.
    int32_t GetFadingStart() const { return directionalCount + visibleSpotCount + visiblePointCount; }

    dynamic_array<CameraLight> lights;
    bool hasMainLight = false;
    int32_t directionalCount = 0;
    int32_t visibleSpotCount = 0;
    int32_t visiblePointCount = 0;
    int32_t fadingSpotCount = 0;
    int32_t fadingPointCount = 0;
    // Some directional light casts shadows.
    uint8_t directionalShadows = 0;
    // Bit 3 of the baking mask of any directional light, and of any visible
    // spot or point light.
    uint8_t directionalMaskBit3 = 0;
    uint8_t localMaskBit3 = 0;
    // The cull's shadow culling (owned); null when no light casts shadows.
    CameraShadowCulling* shadowCulling = nullptr;
    // The visible lights as the deferred loops draw them, made on the first
    // request.
    dynamic_array<DeferredLight> deferredLights{ kMemTempJobAlloc };
};

// A directional light's record: a reference taken, infinite bounds, full
// screen, its cookie value rebuilt from the texture.
void InitDirectionalCameraLight(SharedLightData& light, CameraLight& record);
// Appends the main light (FindMainLightIndex) first, then the others in
// order, and sets the directional counts and bytes.
void AddDirectionalCameraLights(SharedLightData* const* lights, int32_t count, CameraLightList& active);
