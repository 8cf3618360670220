/*
 * Implements the light component, whose settings sit in a reference-counted SharedLightData block
 * that others can hold, while the halo and flare handles belong to the light itself. Setters such
 * as SetColor make the block unshared, change it and then call RefreshLightData, which updates the
 * derived values before the halo and the flare that depend on them. Both effects exist only while
 * the light is enabled on an active object, and UnregisterFromManager takes them down. Transfer
 * reads and writes the same block and upgrades older data.
 */
#include "Runtime/Lighting/Lights/Light.h"
#include <algorithm>
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Rendering/Effects/Halos.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Lighting/Lights/LightAnimationBindings.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

namespace
{
// The flare's occlusion ray ignores layers 1 and 2.
const int32_t kFlareIgnoreLayers = 6;

// Looks the object up by instance ID and checks its real type, so an empty reference or an object
// of another kind gives null, which UpdateFlare treats as no flare.
const Flare* ResolveFlare(PPtr<FlareClass> reference)
{
    const FlareCarrier* carrier = dynamic_cast<const FlareCarrier*>(InstanceIDToObject(reference.GetInstanceID()));
    return carrier != nullptr ? carrier->GetFlare() : nullptr;
}

// Clamps first, because converting a float outside the byte range is undefined. Adding 0.5 rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return uint8_t(clamped * 255.0f + 0.5f);
}

// Layer 5 gives 32. The shift is defined for layers 0 to 31 only.
uint32_t LayerMaskOf(const GameObject& gameObject)
{
    return 1u << gameObject.GetLayer();
}

// The unchecked cast relies on InitializeClass registering this callback for the Light type.
void HandleLightTransformChanged(Object* receiver, int32_t, const MessageData&)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

// Older data, after every field was read.
template<class TransferFunction>
void UpgradeOlderLightData(TransferFunction& transfer, SharedLightData& data)
{
    // The doubling has to come before the conversion, which is not linear. A stored 0.5 becomes
    // 1.0 first and is then converted if colour space 1 is active.
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        data.m_Intensity *= 2.0f;
        if (GetActiveColorSpace() == 1)
            data.m_Intensity = LinearToGammaSpace(data.m_Intensity);
    }
    if (transfer.IsVersionSmallerOrEqual(7))
    {
        data.m_ColorTemperature = 6570.0f;
        data.m_UseColorTemperature = false;
    }
}
}

const TypeRecord* FlareClass::GetStaticTypeRecord()
{
    // Never registered or numbered: it only names the reference type.
    static const TypeRecord record = { nullptr, nullptr, "Flare", "", 121, -1, kUndefinedRuntimeTypeIndex, 0, false, false, true };
    return &record;
}

// The handles have different empty values, 0 for the halo and -1 for the flare, so a flare handle
// of 0 counts as a real one.
Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_ListNode(this)
    , m_LightData(CreateSharedLightData(label))
    , m_HaloHandle(0)
    , m_FlareHandle(-1)
{
}

Light::~Light()
{
    // An object destroyed without its clean-up still gives its record back.
    ReleaseSharedLightData(m_LightData);
}

const TypeRecord* Light::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Light::GetStaticTypeRecord()
{
    return &TypeRecords::Light;
}

// The caller owns the added reference and has to release it. While it is held, the setters work on
// a copy.
SharedLightData* Light::AcquireLightData() const
{
    m_LightData->Retain();
    return m_LightData;
}

// Changes made through the reference don't show in the derived values, halo or flare until
// RefreshLightData runs.
SharedLightData& Light::GetWritableLightData()
{
    UnshareLightData();
    return *m_LightData;
}

void Light::CleanupBeforeDestroy()
{
    if (m_LightData != nullptr)
    {
        DestroyLightCommandBuffers(*m_LightData);
        ReleaseSharedLightData(m_LightData);
        // Keeps the destructor from giving the same reference back twice.
        m_LightData = nullptr;
    }
    Behaviour::CleanupBeforeDestroy();
}

void Light::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    UnshareLightData();
    // Set after the unsharing, so that the ID lands in this light's own block.
    m_LightData->ownerID = GetInstanceID();
    // The matrices have to be current before the refresh, because the halo and the flare take
    // their position from them.
    if ((mode & 1) == 0 && IsEnabledOnActiveObject())
        CopyTransformMatrices();
    RefreshLightData();
    UpdateLightCookie(*m_LightData);
}

void Light::CheckConsistency()
{
    UnshareLightData();
    CheckLightConsistency(*m_LightData);
}

void Light::Reset()
{
    Behaviour::Reset();
    UnshareLightData();
    ResetLightData(*m_LightData);
}

void Light::RegisterWithManager()
{
    UnshareLightData();
    // Comes before UpdateHalo and UpdateFlare, which read the matrices.
    CopyTransformMatrices();
    AppendToLightList(m_ListNode);
    UpdateHalo();
    UpdateFlare();
}

void Light::UnregisterFromManager()
{
    // Resetting each handle to its empty value makes a repeated call harmless and lets the next
    // registration create new effects.
    m_ListNode.RemoveFromList();
    if (m_HaloHandle != 0)
    {
        RemoveLightHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(8);
    // Reading overwrites the block, and remapping does so when it writes back, so both need a
    // block of their own first. Other transfers go on sharing it.
    if constexpr (TransferFunction::kIsReading)
        UnshareLightData();
    else if constexpr (TransferFunction::kIsRemapping)
    {
        if (transfer.IsWritingBack())
            UnshareLightData();
    }
    // Bound only after the unsharing, which can put a different block into m_LightData.
    SharedLightData& data = *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_Color, "m_Color");
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range");
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle");
    // Data up to version 2 gets its cookie size from the spot angle, which must already have been
    // read: an angle of 30 gives 60.
    if (transfer.IsVersionSmallerOrEqual(2))
        data.m_CookieSize = 2.0f * data.m_SpotAngle;
    else
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    transfer.Transfer(data.m_Cookie, "m_Cookie");
    transfer.Transfer(data.m_DrawHalo, "m_DrawHalo");
    transfer.Align();
    transfer.Transfer(data.m_BakingOutput, "m_BakingOutput");
    if (transfer.IsVersionSmallerOrEqual(6))
    {
        // Starts from the current mask, so the flag has a sensible value even if the field is
        // absent. The flag then decides the whole mask, and both occlusion indices become -1.
        bool actuallyLightmapped = data.m_BakingOutput.lightmappingMask != 0;
        transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped");
        data.m_BakingOutput.probeOcclusionLightIndex = -1;
        data.m_BakingOutput.occlusionMaskChannel = -1;
        data.m_BakingOutput.lightmappingMask = actuallyLightmapped ? 0x20002 : 0;
    }
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    // The mask travels as a BitField, so it is copied in and back out. Starting from the current
    // bits keeps them if the field isn't read.
    BitField cullingMask;
    cullingMask.m_Bits = data.m_CullingMask;
    transfer.Transfer(cullingMask, "m_CullingMask");
    data.m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(data.m_AreaSize, "m_AreaSize", kMetaVectorValue);
    transfer.Transfer(data.m_BounceIntensity, "m_BounceIntensity");
    transfer.Transfer(data.m_ColorTemperature, "m_ColorTemperature");
    transfer.Transfer(data.m_UseColorTemperature, "m_UseColorTemperature");
    transfer.Align();
    // Has to come last: it replaces the colour temperature values read just above.
    if constexpr (TransferFunction::kIsReading)
        UpgradeOlderLightData(transfer, data);
}

IMPLEMENT_OBJECT_SERIALIZE(Light)

void Light::SetType(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Type = type;
    // An area light gets lightmapping value 2 whatever was set before, and a later change to
    // another type doesn't restore the old value.
    if (type == kLightTypeArea)
        m_LightData->m_Lightmapping = 2;
    RefreshLightData();
}

void Light::SetColor(const ColorRGBAf& color)
{
    UnshareLightData();
    m_LightData->m_Color = color;
    RefreshLightData();
}

void Light::SetIntensity(float intensity)
{
    UnshareLightData();
    m_LightData->m_Intensity = intensity < 0.0f ? 0.0f : intensity;
    RefreshLightData();
}

void Light::SetRange(float range)
{
    UnshareLightData();
    // A NaN also ends up as 0, because its comparison is false.
    m_LightData->m_Range = range > 0.0f ? range : 0.0f;
    RefreshLightData();
}

void Light::SetFlare(PPtr<FlareClass> flare)
{
    // The flare reference lies outside the shared block, so neither unsharing nor a full refresh
    // is needed.
    m_Flare = flare;
    UpdateFlare();
}

void Light::RefreshLightData()
{
    // The global function of the same name runs before the effects, since their colour comes from
    // giLight and not from m_Color.
    UnshareLightData();
    ::RefreshLightData(*m_LightData);
    UpdateHalo();
    UpdateFlare();
}

void Light::UnshareLightData()
{
    ::UnshareLightData(m_LightData);
}

bool Light::IsEnabledOnActiveObject() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

// Writes into the block directly, so callers unshare it first. Without a game object or transform
// the old matrices stay.
void Light::CopyTransformMatrices()
{
    GameObject* gameObject = GetGameObject();
    if (const Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr)
        UpdateLightTransforms(*m_LightData, *transform);
}

ColorRGBAf Light::GetGammaLightColor() const
{
    ColorRGBAf color = m_LightData->giLight.color;
    // The colour is converted back only in colour space 1, and alpha is left as it is.
    if (GetActiveColorSpace() == 1)
        color = ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
    return color;
}

void Light::UpdateHalo()
{
    if (m_LightData->m_DrawHalo && IsEnabledOnActiveObject())
    {
        const RenderSettings* settings = GetRenderSettings();
        // Without render settings the strength is 0, which makes both the size and the colour
        // factor vanish.
        const float haloStrength = settings != nullptr ? settings->m_HaloStrength : 0.0f;
        if (m_HaloHandle == 0)
            m_HaloHandle = AddLightHalo();
        // No halo could be created; the next update tries again.
        if (m_HaloHandle == 0)
            return;
        // The colour is scaled by the gamma-converted strength, the size by the plain one:
        // strength 0.5 and range 10 give a size of 5. Area lights use their longer side in place
        // of the range.
        const float factor = LinearToGammaSpace(haloStrength);
        const ColorRGBAf color = GetGammaLightColor();
        const ColorRGBA32 bytes(ToByte(color.r * factor), ToByte(color.g * factor), ToByte(color.b * factor), ToByte(color.a * factor));
        const SharedLightData& data = *m_LightData;
        const float extent = data.m_Type == kLightTypeArea ? std::max(data.m_AreaSize.x, data.m_AreaSize.y) : data.m_Range;
        UpdateLightHalo(m_HaloHandle, data.localToWorld.GetPosition(), bytes, LayerMaskOf(*GetGameObject()), haloStrength * extent);
    }
    else if (m_HaloHandle != 0)
    {
        RemoveLightHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    const Flare* flare = ResolveFlare(m_Flare);
    if (flare != nullptr && IsEnabledOnActiveObject())
    {
        const SharedLightData& data = *m_LightData;
        const bool directional = data.m_Type == kLightTypeDirectional;
        // A directional light has no meaningful position, so its z axis goes in the same argument
        // and the directional flag tells the manager which one it got.
        const Vector3f position = directional ? data.localToWorld.GetAxisZ() : data.localToWorld.GetPosition();
        FlareManager& manager = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = manager.AddFlare();
        const RenderSettings* settings = GetRenderSettings();
        // The fallbacks keep the flare visible without render settings, unlike the halo.
        const float strength = settings != nullptr ? settings->m_FlareStrength : 1.0f;
        const float fadeSpeed = settings != nullptr ? settings->m_FlareFadeSpeed : 3.0f;
        manager.UpdateFlare(m_FlareHandle, flare, position, directional, strength, GetGammaLightColor(), fadeSpeed, int32_t(LayerMaskOf(*GetGameObject())),
            kFlareIgnoreLayers);
    }
    else if (m_FlareHandle != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::OnTransformChanged()
{
    // Moves of an unregistered light can be skipped, because RegisterWithManager copies the
    // matrices anew.
    if (!IsAddedToManager())
        return;
    UnshareLightData();
    CopyTransformMatrices();
    RefreshLightData();
}

void Light::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(TypeRecords::Light, EngineMessages::OnTransformChanged, &HandleLightTransformChanged, &TypeRecords::Int);
    // Transfer asks for m_BounceIntensity, so this rename lets data that used m_IndirectIntensity
    // still be read.
    RegisterFieldRename("Light", "m_IndirectIntensity", "m_BounceIntensity");
    RegisterFieldRename("Light", "m_Color", "m_ColorFilter");
    RegisterLightAnimationBindings();
}

void Light::CleanupClass()
{
    // The counterpart of the registration at the end of InitializeClass.
    CleanupLightAnimationBindings();
}

void RegisterLightClass()
{
    SetClassFactory(TypeRecords::Light, &ObjectFactoryOf<Light>, sizeof(Light));
    // Both hooks are set together, so the animation bindings made at class start-up are also taken
    // down again.
    SetClassHooks(TypeRecords::Light, nullptr, &Light::InitializeClass, &Light::CleanupClass);
}
