#pragma once
// A reflection probe as the reflection-probe manager reads and updates it:
// what it captures and how (cube or card, baked, real-time or custom, when
// and how sliced), its box, the camera settings of its renders, and the
// state of its refresh. No component of this engine owns one; whoever adds
// a probe to the manager keeps it alive until it is removed. Main thread.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

class GameObject;
class RenderTexture;
struct ProbeRenderData;

enum ReflectionProbeType : int32_t
{
    kReflectionProbeCube = 0,
    kReflectionProbeCard = 1
};

enum ReflectionProbeMode : int32_t
{
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2
};

enum ReflectionProbeRefreshMode : int32_t
{
    kReflectionProbeOnAwake = 0,
    kReflectionProbeEveryFrame = 1,
    kReflectionProbeViaScripting = 2
};

enum ReflectionProbeTimeSlicing : int32_t
{
    kReflectionProbeAllFacesAtOnce = 0,
    kReflectionProbeIndividualFaces = 1,
    kReflectionProbeNoTimeSlicing = 2
};

class ReflectionProbe
{
public:
    ReflectionProbe() = default;
    // Destroys the probe's own real-time texture.
    ~ReflectionProbe();
    ReflectionProbe(const ReflectionProbe&) = delete;
    ReflectionProbe& operator=(const ReflectionProbe&) = delete;

    // Owner: its transform places the probe, its name names the renders.
    GameObject* gameObject = nullptr;
    int32_t type = kReflectionProbeCube;
    int32_t mode = kReflectionProbeRealtime;
    int32_t refreshMode = kReflectionProbeViaScripting;
    int32_t timeSlicingMode = kReflectionProbeAllFacesAtOnce;
    int32_t resolution = 128;
    int16_t importance = 1;
    Vector3f boxSize = Vector3f(10, 10, 10);
    Vector3f boxOffset = Vector3f(0, 0, 0);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    uint32_t clearFlags = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    ColorRGBAf backgroundColor = ColorRGBAf(0.192157f, 0.301961f, 0.474510f, 1.0f);
    // Instance IDs of the textures of the baked and custom modes.
    int32_t bakedTexture = 0;
    int32_t customBakedTexture = 0;
    float intensity = 1.0f;
    float blendDistance = 1.0f;
    bool hdr = true;
    bool boxProjection = false;
    bool renderFlag = true;

    // The refresh's state, written by the manager.
    bool refreshInFlight = false;
    int32_t renderId = 0;
    int64_t dataIndex = -1;
    bool refreshRequested = false;
    RenderTexture* realtimeTexture = nullptr;
    ProbeRenderData* activeRender = nullptr;
    // Instance ID of a render texture refreshed in place of the probe's own.
    int32_t targetTexture = 0;
    bool realtimeTextureValid = false;

    // The texture the probe's mode gives (instance ID, 0 none); an unknown
    // mode logs "Unknown probe mode: %d".
    int32_t GetTexture() const;
    // The owner's name ("" without one) and instance ID (0).
    const char* GetName() const;
    int32_t GetInstanceID() const;
};
