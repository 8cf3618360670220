#pragma once
// A script-owned set of bounding spheres that every cull of its target
// camera sorts into visibility and distance bands, reporting each sphere's
// changes to the script `CullingGroup`. The registry holds the groups the
// camera culls test; it lives between the lighting library's start-up and
// cleanup. Everything here runs on the main thread.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Transform;

enum
{
    // A state byte: bit 7 visible, bits 0-6 the distance band.
    kCullingGroupVisible = 0x80,
    kCullingGroupBandMask = 0x7f
};

class CullingGroup
{
public:
    CullingGroup();
    // Unregisters the group, then releases its script objects and arrays.
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The spheres the state arrays cover: never more than either holds.
    int32_t GetCulledSphereCount() const;
    // The origin of the bands: the reference transform's world position
    // when it resolves, else the stored point.
    Vector3f GetReferencePosition() const;

    // The script-side object, the target of the event calls.
    ScriptingObjectHandle scriptObject;
    // Position in the registry; -1 when not registered.
    int32_t registryIndex = -1;
    // Instance ID of the camera whose cull reports this group's events.
    int32_t targetCamera = 0;
    // Centre x, y, z and radius per sphere; owned by the script side.
    const Vector4f* spheres = nullptr;
    int32_t sphereCount = 0;
    dynamic_array<uint8_t> states;
    // The states last reported.
    dynamic_array<uint8_t> previousStates;
    Vector3f referencePoint;
    PPtr<Transform> referenceTransform;
    // One threshold per band, the same value in all four lanes.
    dynamic_array<Vector4f> bandThresholds;
    // When false, spheres past the last band count as invisible.
    bool visibleBeyondLastBand = true;
    ScriptingObjectHandle secondScriptObject;
};

typedef dynamic_array<CullingGroup*> CullingGroupRegistry;

// Null outside the lighting library's lifetime.
CullingGroupRegistry* GetCullingGroupRegistry();
void CreateCullingGroupRegistry();
void DestroyCullingGroupRegistry();

// Registering appends an unregistered group; unregistering a registered one
// moves the registry's last group into its slot. Anything else does nothing.
void RegisterCullingGroup(CullingGroup& group, bool registered);

// Frees a group the script side disposed of (or finalised undisposed).
void DestroyCullingGroup(void* group);
