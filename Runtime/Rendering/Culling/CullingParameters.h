#pragma once
// What a camera hands to scene culling: its frustum planes, culling mask,
// per-layer cull distances and LOD parameters (CullingParameters), and the
// block the culling jobs read (SceneCullingParameters): those parameters,
// the scene parts to cull, the LOD data sets and the camera's options.
#include <cstdint>
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

class IntermediateRenderers;

enum
{
    kMaxCullingPlanes = 10,
    kCullingLayerCount = 32
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    // Distances are plane terms of the far plane's normal.
    kLayerCullPlanar = 1,
    // Distances are radii around the camera position; 0 means no limit.
    kLayerCullSpherical = 2
};

// What LOD selection needs of the camera.
struct LODParameters
{
    bool isOrthographic = false;
    Vector3f cameraPosition;
    float fieldOfView = 0.0f;
    float orthoSize = 0.0f;
    int32_t cameraPixelHeight = 0;
};

struct CullingParameters
{
    LODParameters lodParameters;
    // The sixth plane is the far plane.
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    float layerFarCullDistances[kCullingLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    Matrix4x4f cullingMatrix;
    // The reference for spherical layer distances.
    Vector3f position;
};

// One LOD group manager's answer for a camera: per LOD group, the mask of
// its active levels and how far their cross-fade has gone.
struct LODDataSet
{
    const uint8_t* activeLODMasks = nullptr;
    uint32_t groupCount = 0;
    const float* activeLODFades = nullptr;
};

// A dense list of node indices within one scene part.
struct CullingIndexList
{
    int32_t* indices = nullptr;
    int32_t count = 0;
    int32_t tag = 0;
};

// The visible nodes of each scene part.
struct CullingOutput
{
    CullingIndexList visible[kScenePartCount];
};

// A caller's extra test after the built-in ones: compacts list in place.
typedef void (*CustomCullFunction)(const AABB* bounds, const RendererSceneEntry* nodes, CullingIndexList& list, void* userData);

struct SceneCullingParameters : CullingParameters
{
    RendererScenePart parts[kScenePartCount] = {};
    const uint8_t* visibility = nullptr;
    IntermediateRenderers* cameraIntermediate = nullptr;
    // Indexed by the LOD data index of a node.
    const LODDataSet* lodDataSets = nullptr;
    uint32_t lodDataSetCount = 0;
    CustomCullFunction customCull = nullptr;
    void* customCullUserData = nullptr;
    // The occlusion data and its visibility buffer; null without an
    // occlusion module.
    const void* occlusionData = nullptr;
    void* occlusionBuffer = nullptr;
    bool useOcclusionCulling = false;
    bool lightmapsInUse = false;
    bool cullShadowCasters = false;
    bool secondShadowCasterOption = false;
    int32_t renderingPath = 0;
};

// Parameters from explicit planes (at most kMaxCullingPlanes are taken),
// without layer distances.
void SetCullingPlanes(CullingParameters& parameters, const LODParameters& lod, uint32_t cullingMask, const Plane* planes, int32_t count);
