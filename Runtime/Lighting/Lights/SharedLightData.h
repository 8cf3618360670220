#pragma once
// The one record that describes a light to everything that renders with it:
// its settings, the rigid transform, and what renderers need per light
// (linear final colour, spot terms, the cookie as a shader value, the GI and
// per-vertex records). Reference counted: a job that keeps a light takes a
// reference, and the owner copies the record before changing one that is
// still shared.
#include <cstdint>
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Texture;
class Transform;

enum LightType : int32_t
{
    kLightTypeSpot = 0,
    kLightTypeDirectional = 1,
    kLightTypePoint = 2,
    kLightTypeArea = 3
};

// Bake kinds of GetLightBakeKind.
enum LightBakeKind : int32_t
{
    kLightBakeRealtime = 0,
    kLightBakeMixed = 1,
    kLightBakeBaked = 2
};

struct ShadowSettings
{
    int32_t m_Type = 0;
    int32_t m_Resolution = -1;
    int32_t m_CustomResolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct LightBakingOutput
{
    int32_t probeOcclusionLightIndex = -1;
    int32_t occlusionMaskChannel = -1;
    int32_t lightmappingMask = 0;

    static const char* GetTypeString() { return "LightBakingOutput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A texture as the shaders bind it; texture ID 0 is no texture.
struct LightTextureValue
{
    int32_t textureID = 0;
    int32_t dimension = 0;
    int32_t extra = 0;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    Vector4f decode = Vector4f(1, 1, 0, 0);
};

// The compact light of the GI and the forward SH code.
struct GILightRecord
{
    Vector3f position = Vector3f(0, 0, 0);
    float w = 1.0f;
    Vector4f direction = Vector4f(1, 0, 0, 0);
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    float range = 0.0f;
    float attenuation = 0.0f;
    float spotAngle = -1.0f;
    int32_t type = kLightTypeDirectional;
};

// The light's per-vertex lighting: position (w 1), or for a directional
// light its direction (w 0); the spot direction; 25 / range squared (0 for a
// directional light); the final colour.
struct VertexLightData
{
    Vector4f position = Vector4f(0, 0, 0, 1);
    Vector4f spotDirection = Vector4f(0, 0, 1, 0);
    float attenuation = 0.0f;
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
};

class SharedLightData : public ThreadSharedObject
{
public:
    // Count 1, the shadow and baking defaults, six empty event lists,
    // identity matrices; the rest is left for ResetLightData.
    explicit SharedLightData(MemoryLabel label);
    // Count 1, same label, every field copied; the command buffers through
    // the event table's copy.
    SharedLightData(SharedLightData& other);
    // The same copy, owned under another label (the record a private copy
    // of a light that another system allocates and frees).
    SharedLightData(SharedLightData& other, MemoryLabel label);
    ~SharedLightData() override = default;

    MemoryLabel GetMemoryLabel() const { return m_Label; }

    int32_t ownerID = 0;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_Type = kLightTypePoint;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    Vector2f m_AreaSize = Vector2f(1, 1);
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float spotCotangent = 0.0f;
    float spotInverseCosine = 0.0f;
    int32_t m_RenderMode = 0;
    LightBakingOutput m_BakingOutput;
    int32_t m_Lightmapping = 4;
    // m_Cookie resolved to an object at the last refresh.
    bool hasCookie = false;
    bool m_DrawHalo = false;
    PPtr<Texture> m_Cookie;
    LightTextureValue cookieValue;
    float m_ColorTemperature = 6570.0f;
    bool m_UseColorTemperature = false;
    ShadowSettings m_Shadows;
    GILightRecord giLight;
    VertexLightData vertexLightData;
    // Set at construction; nothing here reads it.
    int32_t flag = 1;
    ColorRGBAf finalColor = ColorRGBAf(1, 1, 1, 1);
    float areaRange = 0.0f;
    CommandBufferEventTable commandBuffers;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    float m_BounceIntensity = 1.0f;

private:
    MemoryLabel m_Label;
};

// A new record under the label; null when out of memory.
SharedLightData* CreateSharedLightData(MemoryLabel label);
// Drops one reference; the last frees the record under its label.
void ReleaseSharedLightData(SharedLightData* data);
// Replaces a shared record with a private copy (the old one keeps its other
// holders); a record held once stays.
void UnshareLightData(SharedLightData*& data);

void ResetLightData(SharedLightData& data);
// Drops every command buffer of the six light events.
void DestroyLightCommandBuffers(SharedLightData& data);
// Cookie kind and shape, then the clamps of every setting.
void CheckLightConsistency(SharedLightData& data);
// The transform's rotation and translation, and their inverse.
void UpdateLightTransforms(SharedLightData& data, const Transform& transform);
// The cookie value from the texture m_Cookie resolves to, else texture ID 0.
void UpdateLightCookie(SharedLightData& data);
// Final colour, spot terms, GI and vertex records, area range; returns the
// area range.
float PrecalculateLightData(SharedLightData& data);
// Recomputes what a settings change moves: has-cookie and the
// precalculation.
void RefreshLightData(SharedLightData& data);

// 0x20002 for area lights; else the baking mask, 0x10001 when it is 0.
int32_t GetLightBakeFlags(const SharedLightData& data);
int32_t GetLightBakeKind(const SharedLightData& data);
bool IsBakedBakeKind(int32_t bakeKind);
bool LightContributes(const SharedLightData& data, uint32_t layerMask);
void GetGILightRecord(const SharedLightData& data, GILightRecord& record);
// With a null texture only the texture ID becomes 0.
void BuildTextureValue(LightTextureValue& value, const Texture* texture, bool useDeviceSize);
// m_Intensity x (0.3 r + 0.59 g + 0.11 b).
float GetLightLuminance(const SharedLightData& data);
