#pragma once
// A light-probe proxy volume as the proxy-volume manager reads and updates
// it: how its box and grid are chosen, the current box and grid, whether
// its coefficients need a refill, and the two coefficient textures it
// fills in turn. No component of this engine owns one yet; whoever
// registers a volume with the manager keeps it alive until it is removed.
// The record owns its textures: they go with it.
#include <cstdint>
#include <limits>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class GameObject;
class Texture3D;

enum ProxyVolumeBoundingBoxMode : int32_t
{
    kProxyVolumeAutomaticLocal = 0,
    kProxyVolumeAutomaticWorld = 1,
    kProxyVolumeCustomBox = 2
};

enum ProxyVolumeRefreshMode : int32_t
{
    kProxyVolumeRefreshAutomatic = 0,
    kProxyVolumeRefreshEveryFrame = 1
};

class LightProbeProxyVolume
{
public:
    LightProbeProxyVolume() = default;
    ~LightProbeProxyVolume();
    LightProbeProxyVolume(const LightProbeProxyVolume&) = delete;
    LightProbeProxyVolume& operator=(const LightProbeProxyVolume&) = delete;

    // Owner: its transform places the box, its renderers size it.
    GameObject* gameObject = nullptr;
    int32_t boundingBoxMode = kProxyVolumeAutomaticLocal;
    // 0 automatic (from the density), otherwise the custom counts.
    int32_t resolutionMode = 0;
    int32_t refreshMode = kProxyVolumeRefreshAutomatic;
    int32_t customResolution[3] = { 32, 32, 32 };
    float probeDensity = 1.0f;
    // All +infinity: not set yet, taken from the hierarchy at the next update.
    float customSize[3] = { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::infinity() };
    float customOrigin[3] = { 0.0f, 0.0f, 0.0f };
    // False: the outer samples reach the box faces; true: samples at the
    // cell centres.
    bool samplesAtCellCentres = false;

    // The current box in the volume's space and the last world box.
    AABB box = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    float lastWorldBox[6] = { 0, 0, 0, 0, 0, 0 };
    uint32_t resolution[3] = { 1, 1, 1 };
    // Position in the manager's list; renderers find the render record by it.
    uint16_t managerIndex = 0;
    bool dirty = true;

    // Filled in turn: the renderers read the current one while the other is
    // refilled.
    PPtr<Texture3D> shTextures[2];
    int32_t currentTexture = 0;
    // The grid this device could not hold a texture of (its error was
    // logged); no texture is tried again until the grid changes.
    uint32_t refusedResolution[3] = { 0, 0, 0 };
};
