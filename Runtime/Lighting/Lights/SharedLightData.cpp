/*
 * Creates, copies, clamps and precalculates the record that describes a light. Settings are first
 * brought into range by CheckLightConsistency, then PrecalculateLightData turns them into the
 * final colour, spot terms, area range, and the GI and vertex records. The transform and the
 * cookie value have their own update functions, and the GI and vertex records copy from the
 * matrices, so the matrices must be current before the precalculation. A holder that wants to
 * write calls UnshareLightData first, so that others who hold the record keep the old values.
 */
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheets/TextureDecodeValues.h"

namespace
{
const float kPi = 3.1415927f;
// Below these a light lights nothing.
const float kMinContributingIntensity = 0.001f;
const float kMinSpotRange = 0.001f;
const float kMinSpotAngle = 0.001f;
const float kMinPointRange = 1e-8f;

float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

float RaiseToZero(float value)
{
    return value < 0.0f ? 0.0f : value;
}

// Compares the exact type record, so a type derived from Cubemap would not count.
bool IsCubemap(const Texture& texture)
{
    return texture.GetTypeRecord() == &TypeRecords::Cubemap;
}

// Without a settings object the switch reads as off, which selects the gamma intensity path of
// ComputeFinalColor.
bool GetLinearIntensitySwitch()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->m_LightsUseLinearIntensity;
}

// The two paths differ in what is converted to linear. With the switch on, the colour is converted
// and then multiplied: red 0.5 at intensity 2 gives about 0.214 x 2 = 0.428. With it off, the
// product is converted, so the same light gives 1.0, and the colour temperature is ignored. Alpha
// is multiplied but not converted on either path.
ColorRGBAf ComputeFinalColor(const SharedLightData& data)
{
    const ColorRGBAf& c = data.m_Color;
    const float intensity = data.m_Intensity;
    if (GetLinearIntensitySwitch())
    {
        const ColorRGBAf tint = data.m_UseColorTemperature ? CorrelatedColorTemperatureToRGB(data.m_ColorTemperature) : ColorRGBAf(1, 1, 1, 1);
        return ColorRGBAf(GammaToLinearSpace(c.r) * intensity * tint.r, GammaToLinearSpace(c.g) * intensity * tint.g,
            GammaToLinearSpace(c.b) * intensity * tint.b, c.a * intensity * tint.a);
    }
    return ColorRGBAf(GammaToLinearSpace(intensity * c.r), GammaToLinearSpace(intensity * c.g), GammaToLinearSpace(intensity * c.b), intensity * c.a);
}

// The square root has no real value below intensity 0.005; such a light
// reaches nowhere.
float ComputeAreaRange(const SharedLightData& data)
{
    // For intensity 1 and a 1 x 1 area this is 200 - 1 = 199, and the range is sqrt(199) x 1 x
    // 0.5, about 7.053.
    const float argument = std::max(data.m_Intensity / 0.005f - 1.0f, 0.0f);
    return sqrtf(argument) * std::max(data.m_AreaSize.x, data.m_AreaSize.y) * 0.5f;
}

// Reads finalColor and localToWorld, so both must be up to date before the call.
void ComputeVertexLightData(SharedLightData& data)
{
    VertexLightData& vertex = data.vertexLightData;
    const Vector3f axis = data.localToWorld.GetAxisZ();
    const Vector3f position = data.localToWorld.GetPosition();
    const bool directional = data.m_Type == kLightTypeDirectional;
    vertex.position = directional ? Vector4f(axis.x, axis.y, axis.z, 0.0f) : Vector4f(position.x, position.y, position.z, 1.0f);
    vertex.spotDirection = Vector4f(axis.x, axis.y, axis.z, 0.0f);
    // The range test also keeps a zero range out of the division. A range of 10 gives 25 / 100 =
    // 0.25.
    vertex.attenuation = directional || data.m_Range <= 0.0f ? 0.0f : 25.0f / (data.m_Range * data.m_Range);
    vertex.color = data.finalColor;
}
}

template<class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_CustomResolution, "m_CustomResolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_NormalBias, "m_NormalBias");
    transfer.Transfer(m_NearPlane, "m_NearPlane");
}

template<class TransferFunction>
void LightBakingOutput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(probeOcclusionLightIndex, "probeOcclusionLightIndex");
    transfer.Transfer(occlusionMaskChannel, "occlusionMaskChannel");
    transfer.Transfer(lightmappingMask, "lightmappingMask");
}

// The Transfer bodies are visible only in this source file, so the instantiations that other files
// link against have to be made here.
INSTANTIATE_TEMPLATE_TRANSFER(ShadowSettings)
INSTANTIATE_TEMPLATE_TRANSFER(LightBakingOutput)

SharedLightData::SharedLightData(MemoryLabel label)
    : commandBuffers(kLightBufferEventCount)
    , m_Label(label)
{
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
}

SharedLightData::SharedLightData(SharedLightData& other)
    : SharedLightData(other, other.m_Label)
{
}

// The base is default constructed, not copied, so the new record starts with its own reference
// count. Each member is listed by hand: a field added to the class must be added here too, or
// UnshareLightData would quietly put it back to its default.
SharedLightData::SharedLightData(SharedLightData& other, MemoryLabel label)
    : ThreadSharedObject()
    , ownerID(other.ownerID)
    , m_Color(other.m_Color)
    , m_CullingMask(other.m_CullingMask)
    , m_Type(other.m_Type)
    , m_Intensity(other.m_Intensity)
    , m_Range(other.m_Range)
    , m_AreaSize(other.m_AreaSize)
    , m_SpotAngle(other.m_SpotAngle)
    , m_CookieSize(other.m_CookieSize)
    , spotCotangent(other.spotCotangent)
    , spotInverseCosine(other.spotInverseCosine)
    , m_RenderMode(other.m_RenderMode)
    , m_BakingOutput(other.m_BakingOutput)
    , m_Lightmapping(other.m_Lightmapping)
    , hasCookie(other.hasCookie)
    , m_DrawHalo(other.m_DrawHalo)
    , m_Cookie(other.m_Cookie)
    , cookieValue(other.cookieValue)
    , m_ColorTemperature(other.m_ColorTemperature)
    , m_UseColorTemperature(other.m_UseColorTemperature)
    , m_Shadows(other.m_Shadows)
    , giLight(other.giLight)
    , vertexLightData(other.vertexLightData)
    , flag(other.flag)
    , finalColor(other.finalColor)
    , areaRange(other.areaRange)
    , commandBuffers(other.commandBuffers)
    , localToWorld(other.localToWorld)
    , worldToLocal(other.worldToLocal)
    , m_BounceIntensity(other.m_BounceIntensity)
    , m_Label(label)
{
}

SharedLightData* CreateSharedLightData(MemoryLabel label)
{
    // The first label allocates the record; the second goes to the constructor, which stores it
    // for the release.
    return NewWithLabel<SharedLightData>(label, label);
}

void ReleaseSharedLightData(SharedLightData* data)
{
    // The label is read from the record itself, so callers need not know where it was allocated.
    if (data != nullptr)
        data->Release(data->GetMemoryLabel());
}

// The pointer must not be null. It is passed by reference because the caller's own pointer is
// moved to the copy.
void UnshareLightData(SharedLightData*& data)
{
    // A count of 1 means the caller is the sole holder, so it may write in place.
    if (data->GetRefCount() == 1)
        return;
    SharedLightData* copy = NewWithLabel<SharedLightData>(data->GetMemoryLabel(), *data);
    if (copy == nullptr)
        return;
    // The release comes after the copy because another holder may have let go in the meantime;
    // this reference would then be the last and would free the source.
    ReleaseSharedLightData(data);
    data = copy;
}

// The baking output, the matrices and the command buffers keep their values. The GI and vertex
// records are not touched either and follow at the next PrecalculateLightData.
void ResetLightData(SharedLightData& data)
{
    data.m_Type = kLightTypePoint;
    data.m_Color = ColorRGBAf(1, 1, 1, 1);
    data.m_Intensity = 1.0f;
    data.m_Range = 10.0f;
    data.m_AreaSize = Vector2f(1, 1);
    data.m_SpotAngle = 30.0f;
    data.m_CookieSize = 10.0f;
    // This and the next value are cot(15 degrees) and 1 / cos(15 degrees), the spot terms of the
    // 30 degree angle above. They must change together with that default.
    data.spotCotangent = 3.7320507f;
    data.spotInverseCosine = 1.0352762f;
    data.m_RenderMode = 0;
    data.m_Lightmapping = 4;
    data.hasCookie = false;
    data.m_DrawHalo = false;
    data.m_CullingMask = 0xFFFFFFFFu;
    data.m_Shadows = ShadowSettings();
    data.m_ColorTemperature = 6570.0f;
    data.m_UseColorTemperature = false;
    data.finalColor = ColorRGBAf(1, 1, 1, 1);
    // What ComputeAreaRange gives for the intensity of 1 and the 1 x 1 area set above.
    data.areaRange = 7.0533681f;
    data.cookieValue.textureID = 0;
    data.m_BounceIntensity = 1.0f;
}

void DestroyLightCommandBuffers(SharedLightData& data)
{
    data.commandBuffers.ClearAll();
}

void CheckLightConsistency(SharedLightData& data)
{
    if (const Texture* cookie = data.m_Cookie)
    {
        const bool point = data.m_Type == kLightTypePoint;
        // Point lights need a cubemap and the other types must not have one. A mismatch either way
        // drops the cookie without a message.
        if (point != IsCubemap(*cookie))
            data.m_Cookie = PPtr<Texture>();
        else if (data.m_Type == kLightTypeSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorString("Spotlight cookies must be square (width and height must be equal)", data.ownerID);
            data.m_Cookie = PPtr<Texture>();
        }
    }
    // Clamped before the bake setting is looked at, so a type of 9 becomes an area light (3) and
    // is then handled as one below.
    data.m_Type = std::min(std::max(data.m_Type, int32_t(kLightTypeSpot)), int32_t(kLightTypeArea));
    if (data.m_Lightmapping != 1 && data.m_Lightmapping != 2 && data.m_Lightmapping != 4)
        data.m_Lightmapping = 4;
    // Comes after the check above so that it overrides even a valid setting: an area light with 1
    // ends up with 2.
    if (data.m_Type == kLightTypeArea)
        data.m_Lightmapping = 2;
    data.m_Range = RaiseToZero(data.m_Range);
    data.m_Intensity = RaiseToZero(data.m_Intensity);
    data.m_AreaSize.x = RaiseToZero(data.m_AreaSize.x);
    data.m_AreaSize.y = RaiseToZero(data.m_AreaSize.y);
    data.m_CookieSize = RaiseToZero(data.m_CookieSize);
    data.m_BounceIntensity = RaiseToZero(data.m_BounceIntensity);
    // Keeps the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that PrecalculateLightData divides by is zero.
    data.m_SpotAngle = std::max(std::min(data.m_SpotAngle, 179.0f), 1.0f);
    ShadowSettings& shadows = data.m_Shadows;
    shadows.m_Bias = Clamp(shadows.m_Bias, 0.0f, 10.0f);
    shadows.m_NormalBias = Clamp(shadows.m_NormalBias, 0.0f, 3.0f);
    shadows.m_Strength = Clamp(shadows.m_Strength, 0.0f, 1.0f);
    // The lower limit is 1% of the range but at most 0.1: range 5 gives 0.05, range 50 gives 0.1.
    // It needs the range already raised to zero above, since a negative one would give a negative
    // limit.
    shadows.m_NearPlane = Clamp(shadows.m_NearPlane, std::min(data.m_Range * 0.01f, 0.1f), 10.0f);
}

// Changes the matrices only. The GI and vertex records hold copies of the axis and position and
// follow at the next PrecalculateLightData.
void UpdateLightTransforms(SharedLightData& data, const Transform& transform)
{
    data.localToWorld = transform.GetLocalToWorldMatrixNoScale();
    data.worldToLocal = transform.GetWorldToLocalMatrixNoScale();
}

void UpdateLightCookie(SharedLightData& data)
{
    BuildTextureValue(data.cookieValue, data.m_Cookie, true);
}

// The order matters: the GI and vertex records copy finalColor, and the GI record of an area light
// copies areaRange, so both are computed before them.
float PrecalculateLightData(SharedLightData& data)
{
    data.finalColor = ComputeFinalColor(data);
    // Half of the full cone angle, turned from degrees into radians: 30 degrees gives 15 degrees,
    // about 0.2618.
    const float halfAngle = data.m_SpotAngle * 0.5f / 360.0f * 2.0f * kPi;
    data.spotCotangent = cosf(halfAngle) / sinf(halfAngle);
    data.spotInverseCosine = 1.0f / cosf(halfAngle);
    data.areaRange = ComputeAreaRange(data);
    GetGILightRecord(data, data.giLight);
    ComputeVertexLightData(data);
    return data.areaRange;
}

// Leaves cookieValue and the matrices alone; UpdateLightCookie and UpdateLightTransforms renew
// those.
void RefreshLightData(SharedLightData& data)
{
    data.hasCookie = static_cast<Texture*>(data.m_Cookie) != nullptr;
    PrecalculateLightData(data);
}

int32_t GetLightBakeFlags(const SharedLightData& data)
{
    if (data.m_Type == kLightTypeArea)
        return 0x20002;
    // The fallback has bit 0 set, so a light without a bake result counts as realtime in
    // GetLightBakeKind.
    return data.m_BakingOutput.lightmappingMask != 0 ? data.m_BakingOutput.lightmappingMask : 0x10001;
}

// The bits are tested from the lowest up and the first one set decides: a mask of 6 is baked, not
// mixed. A mask with none of the three, such as 8, is realtime.
int32_t GetLightBakeKind(const SharedLightData& data)
{
    if (data.m_Type == kLightTypeArea)
        return kLightBakeBaked;
    const int32_t mask = GetLightBakeFlags(data);
    if ((mask & 1) != 0)
        return kLightBakeRealtime;
    if ((mask & 2) != 0)
        return kLightBakeBaked;
    if ((mask & 4) != 0)
        return kLightBakeMixed;
    return kLightBakeRealtime;
}

// Mixed counts as baked here, whereas LightContributes turns away only the fully baked kind.
bool IsBakedBakeKind(int32_t bakeKind)
{
    return bakeKind == kLightBakeMixed || bakeKind == kLightBakeBaked;
}

bool LightContributes(const SharedLightData& data, uint32_t layerMask)
{
    // A mixed light passes this test. The layer mask needs just one bit in common with the culling
    // mask, and a layer mask of 0 matches no light.
    if (GetLightBakeKind(data) == kLightBakeBaked || (data.m_CullingMask & layerMask) == 0 || data.m_Intensity < kMinContributingIntensity)
        return false;
    if (data.m_Type == kLightTypePoint)
        return data.m_Range >= kMinPointRange;
    if (data.m_Type == kLightTypeSpot)
        return data.m_Range >= kMinSpotRange && data.m_SpotAngle >= kMinSpotAngle;
    // Directional and area lights get here without a range test, so a directional light of range 0
    // still contributes.
    return true;
}

// Takes finalColor and areaRange from the record as they stand, so it gives current values only
// once those have been computed.
void GetGILightRecord(const SharedLightData& data, GILightRecord& record)
{
    const bool linear = GetActiveColorSpace() == 1;
    const ColorRGBAf& final = data.finalColor;
    // The final colour is linear; outside linear space it is converted back, with alpha passed
    // through.
    record.color = linear ? final : ColorRGBAf(LinearToGammaSpace(final.r), LinearToGammaSpace(final.g), LinearToGammaSpace(final.b), final.a);
    record.type = data.m_Type;
    const Vector3f axis = data.localToWorld.GetAxisZ();
    const Vector3f position = data.localToWorld.GetPosition();
    // A range of 0 gives 0 instead of a division by zero.
    const float attenuation = data.m_Range != 0.0f ? 25.0f / (data.m_Range * data.m_Range) : 0.0f;
    switch (data.m_Type)
    {
        case kLightTypeSpot:
        case kLightTypePoint:
        {
            const bool spot = data.m_Type == kLightTypeSpot;
            record.position = position;
            record.w = 1.0f;
            record.direction = spot ? Vector4f(axis.x, axis.y, axis.z, 0.0f) : Vector4f(1, 0, 0, 0);
            record.range = data.m_Range;
            record.attenuation = attenuation;
            record.spotAngle = spot ? data.m_SpotAngle : -1.0f;
            break;
        }
        case kLightTypeDirectional:
            // A directional light has no place, so its axis goes into position and w 0 marks it as
            // a direction.
            record.position = axis;
            record.w = 0.0f;
            record.direction = Vector4f(1, 0, 0, 0);
            record.range = data.m_Range;
            record.attenuation = 0.0f;
            record.spotAngle = -1.0f;
            break;
        case kLightTypeArea:
            record.range = data.areaRange;
            break;
        // Colour and type were already written above, so an unknown type still yields those and
        // its range.
        default:
            ErrorString("Unsupported light type", data.ownerID);
            record.range = data.m_Range;
            break;
    }
}

void BuildTextureValue(LightTextureValue& value, const Texture* texture, bool useDeviceSize)
{
    if (texture == nullptr)
    {
        value.textureID = 0;
        return;
    }
    // The flag selects the ID and the size together: the stored ID with the GPU size, or the plain
    // ID with the data size.
    value.textureID = int32_t(useDeviceSize ? texture->GetStoredTextureID() : texture->GetTextureID());
    value.dimension = texture->GetDimension();
    value.extra = texture->GetExtraBindingValue();
    value.texelSizeX = texture->GetTexelSizeX();
    value.texelSizeY = texture->GetTexelSizeY();
    value.width = useDeviceSize ? texture->GetGpuWidth() : texture->GetDataWidth();
    value.height = useDeviceSize ? texture->GetGpuHeight() : texture->GetDataHeight();
    // Both the active colour space and the texture's own stored one must ask for linear decoding.
    const bool linear = GetActiveColorSpace() == 1 && texture->GetStoredColorSpace() != 0;
    value.decode = GetTextureDecodeValues(texture->GetUsageMode(), linear);
}

// Uses the raw colour and intensity, not finalColor, so it needs no precalculation and ignores the
// colour temperature. The weights add up to 1: white at intensity 2 gives 2, pure green 1.18.
float GetLightLuminance(const SharedLightData& data)
{
    return data.m_Intensity * (0.3f * data.m_Color.r + 0.59f * data.m_Color.g + 0.11f * data.m_Color.b);
}
