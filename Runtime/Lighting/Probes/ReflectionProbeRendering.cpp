// The reflection-probe manager's renders: the pooled render textures, the
// hidden probe camera, the face and card renders, the filtering and the
// finished probe's copy.
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Hashing/SpookyHash.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/CubemapFilter.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
const int32_t kMinProbeResolution = 16;
const int32_t kMaxProbeResolution = 2048;
int32_t s_ProbeRenderDepth = 0;

// The quality level's shadow distance set to the probe's for a render.
class ShadowDistanceScope
{
public:
    // Without quality settings or a current level, m_Settings stays null and the destructor leaves
    // everything alone, so a distance is put back only if one was saved first.
    explicit ShadowDistanceScope(float distance)
    {
        QualitySettings* settings = GetQualitySettingsPtr();
        const QualitySetting* level = settings != nullptr ? settings->GetCurrent() : nullptr;
        if (level == nullptr)
            return;
        m_Settings = settings;
        m_Saved = level->shadowDistance;
        settings->SetShadowDistance(distance);
    }
    ~ShadowDistanceScope()
    {
        if (m_Settings != nullptr)
            m_Settings->SetShadowDistance(m_Saved);
    }

private:
    QualitySettings* m_Settings = nullptr;
    float m_Saved = 0.0f;
};

bool LinearColorSpace()
{
    return GetActiveColorSpace() == 1;
}

// HDR only where the device renders to its HDR format.
bool UsesHDR(const ReflectionProbe& probe)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!probe.hdr || device == nullptr)
        return false;
    const int32_t format = device->GetDefaultHDRRenderTextureFormat();
    // The format indexes a table in the caps, so a negative value or one past the table's end is
    // turned down before the lookup and the probe falls back to LDR.
    return format >= 0 && format < kRenderTextureFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format] != 0;
}

// The filter chain renders into every mip of a cube.
bool SupportsConvolution()
{
    return GetGraphicsCaps().hasRenderToCubemap;
}

// A target texture's width wins over the probe's own resolution. The pool key and the texture size
// both come from here, so the two agree on what was asked for.
int32_t RequestedResolution(const ReflectionProbe& probe)
{
    if (const RenderTexture* target = PPtr<RenderTexture>(probe.targetTexture))
        return target->GetWidth();
    return probe.resolution;
}

// The key covers what MakeProbeTexture varies by: cube or card, requested size, HDR and colour
// space, along with the device's renderer. Probes that agree in these can share a pool entry. The
// size is hashed before clamping, so requests for 8 and 16 get separate keys although both end up
// 16 wide.
void HashRenderDataKey(const ReflectionProbe& probe, uint64_t (&key)[2])
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    const uint64_t renderer = device != nullptr ? uint64_t(int64_t(device->GetRenderer())) : 0;
    const int32_t type = probe.type;
    const int32_t resolution = RequestedResolution(probe);
    const uint8_t hdr = UsesHDR(probe) ? 1 : 0;
    const int32_t colorSpace = GetActiveColorSpace();
    const uint8_t linearLDR = colorSpace == 1 && hdr == 0 ? 1 : 0;
    // The fields are packed by hand, 8 + 4 + 4 + 1 + 4 + 1 = 22 bytes, because hashing a struct
    // could take in padding bytes of undefined value and make equal probes differ.
    uint8_t bytes[22];
    std::memcpy(bytes, &renderer, 8);
    std::memcpy(bytes + 8, &type, 4);
    std::memcpy(bytes + 12, &resolution, 4);
    bytes[16] = hdr;
    std::memcpy(bytes + 17, &colorSpace, 4);
    bytes[21] = linearLDR;
    // The hash reads these two words as its seeds before writing the result into them, so they
    // need a fixed start for equal bytes to give equal keys.
    key[0] = key[1] = 0;
    SpookyHash128(bytes, sizeof(bytes), &key[0], &key[1]);
}

// Builds the pooled textures and also a probe's own finished texture, so that both sides of the
// copy in Finish get their format, size and mips by the same rules. Returns null without a device
// or when the object can't be produced; the caller owns the result.
RenderTexture* MakeProbeTexture(const ReflectionProbe& probe)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return nullptr;
    const int32_t size = ClampReflectionProbeResolution(RequestedResolution(probe), probe);
    Object* made = Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    RenderTexture* texture = static_cast<RenderTexture*>(made);
    texture->Reset();
    const bool hdr = UsesHDR(probe);
    texture->SetColorFormat(hdr ? device->GetDefaultHDRRenderTextureFormat() : device->GetDefaultRenderTextureFormat());
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->SetName(probe.GetName());
    texture->SetHideFlags(61);
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.type == kReflectionProbeCube ? kTexDimCube : kTexDim2D);
    // Only LDR textures in linear colour space are converted on read and write; HDR ones hold
    // their values as they are.
    texture->SetSRGBReadWrite(LinearColorSpace() && !hdr);
    const bool mips = SupportsConvolution();
    texture->SetMipMap(mips);
    // A cube's lower mips are written by the convolution, and automatic generation would replace
    // them with plain downsampled ones.
    texture->SetGenerateMips(false);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (mips)
        texture->SetFilterMode(2);
    texture->SetAnisoLevel(0);
    texture->Create();
    return texture;
}

int32_t CurrentFrameCount()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFrameCount() : 0;
}
}

// Both limits are themselves allowed: 16 and 2048 pass silently, while 8 becomes 16 and 4096
// becomes 2048, each with a warning tied to the probe's object.
int32_t ClampReflectionProbeResolution(int32_t size, const ReflectionProbe& probe)
{
    if (size >= kMinProbeResolution && size <= kMaxProbeResolution)
        return size;
    const bool small = size < kMinProbeResolution;
    const int32_t clamped = small ? kMinProbeResolution : kMaxProbeResolution;
    WarningString(FormatStringTemp("The %s cubemap resolution is %d. The reflection probe '%s' will use this resolution instead when baking the cubemap.",
                      small ? "minimum" : "maximum", int(clamped), probe.GetName())
                      .c_str(),
        probe.GetInstanceID());
    return clamped;
}

int32_t GetReflectionProbeRenderDepth()
{
    return s_ProbeRenderDepth;
}

// A counter rather than a flag, so that when scopes nest, the end of the inner one doesn't report
// the outer render as over.
ReflectionProbeRenderScope::ReflectionProbeRenderScope()
{
    ++s_ProbeRenderDepth;
}

ReflectionProbeRenderScope::~ReflectionProbeRenderScope()
{
    --s_ProbeRenderDepth;
}

// The probe leaves the manager before its texture is destroyed. Only realtimeTexture belongs to
// the probe; the target, custom and baked textures are held as IDs and left alone.
ReflectionProbe::~ReflectionProbe()
{
    if (ReflectionProbeManager* manager = GetReflectionProbeManager())
        manager->RemoveProbe(*this);
    if (realtimeTexture != nullptr)
        DestroySingleObject(realtimeTexture);
}

// Gives an instance ID, with 0 for no texture. A real-time probe prefers its target, resolved
// first so that an ID whose object is gone falls back to the probe's own texture, which counts
// only once Finish has marked it valid.
int32_t ReflectionProbe::GetTexture() const
{
    switch (mode)
    {
        case kReflectionProbeCustom:
            return customBakedTexture;
        case kReflectionProbeRealtime:
            if (static_cast<RenderTexture*>(PPtr<RenderTexture>(targetTexture)) != nullptr)
                return targetTexture;
            return realtimeTexture != nullptr && realtimeTextureValid ? realtimeTexture->GetInstanceID() : 0;
        case kReflectionProbeBaked:
            return bakedTexture;
        default:
            ErrorString(FormatStringTemp("Unknown probe mode: %d", int(mode)).c_str(), GetInstanceID());
            return 0;
    }
}

const char* ReflectionProbe::GetName() const
{
    return gameObject != nullptr ? gameObject->GetName() : "";
}

int32_t ReflectionProbe::GetInstanceID() const
{
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}

// An entry is reused only if it is free and both halves of the key match; otherwise a new one
// joins the pool, already taken. The caller holds it until Finish sets it free. Null means the
// textures couldn't be made, and the pool is then unchanged.
ProbeRenderData* ReflectionProbeManager::AcquireRenderData(const ReflectionProbe& probe)
{
    uint64_t key[2];
    HashRenderDataKey(probe, key);
    for (ProbeRenderData* entry : m_Pool)
        if (entry->free && entry->key[0] == key[0] && entry->key[1] == key[1])
        {
            entry->free = false;
            return entry;
        }
    // The convolution works on two textures, so each entry carries a matching pair.
    RenderTexture* a = MakeProbeTexture(probe);
    RenderTexture* b = MakeProbeTexture(probe);
    if (a == nullptr || b == nullptr)
    {
        // One of the pair may have been made before the other failed, and it would leak if it
        // weren't destroyed here.
        for (RenderTexture* texture : { a, b })
            if (texture != nullptr)
                DestroySingleObject(texture);
        return nullptr;
    }
    // Entries are allocated one by one and the pool stores pointers, so a probe's activeRender
    // stays valid when the pool grows.
    ProbeRenderData* entry = NewWithLabel<ProbeRenderData>(kMemRenderer);
    *entry = ProbeRenderData{ { key[0], key[1] }, false, a, b, true };
    m_Pool.push_back(entry);
    return entry;
}

// Drops the free entries and closes the gaps in place, keeping the order: used, free, used becomes
// two entries. Entries in use survive because a probe still points at them. Textures are destroyed
// only on request and only where the entry owns them.
void ReflectionProbeManager::ReleaseFreeRenderData(bool destroyTextures)
{
    size_t kept = 0;
    for (ProbeRenderData* entry : m_Pool)
    {
        if (!entry->free)
        {
            m_Pool[kept++] = entry;
            continue;
        }
        if (destroyTextures && entry->owned)
            for (RenderTexture* texture : { entry->textureA, entry->textureB })
                if (texture != nullptr)
                    DestroySingleObject(texture);
        DeleteWithLabel(entry, kMemRenderer);
    }
    m_Pool.resize_uninitialized(kept);
}

// Made on first use and then found by its ID, so if the camera object has been destroyed in the
// meantime a new one is created.
Camera* ReflectionProbeManager::GetCamera()
{
    if (Camera* camera = PPtr<Camera>(m_CameraID))
        return camera;
    GameObject* gameObject = CreateGameObject("Reflection Probes Camera", { "Transform", "Camera" });
    if (gameObject == nullptr)
        return nullptr;
    gameObject->SetHideFlags(61);
    Camera* camera = static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    if (camera == nullptr)
        return nullptr;
    // The camera draws only when RenderProbe asks it to, not as part of the normal frame.
    camera->SetEnabled(false);
    m_CameraID = camera->GetInstanceID();
    return camera;
}

void ReflectionProbeManager::DestroyProbeCamera()
{
    if (Camera* camera = PPtr<Camera>(m_CameraID))
        if (GameObject* gameObject = camera->GetGameObject())
            DestroyObjectImmediate(gameObject);
    m_CameraID = 0;
}

// Draws into textureA of the probe's activeRender, which must be set before the call. faceMask
// picks the cube faces, one bit each; a card ignores it. If the camera, the probe's transform or
// the texture is missing, nothing is drawn.
void ReflectionProbeManager::RenderProbe(ReflectionProbe& probe, int32_t faceMask)
{
    Camera* camera = GetCamera();
    const Transform* probeTransform = probe.gameObject != nullptr ? probe.gameObject->FindTransform() : nullptr;
    RenderTexture* target = probe.activeRender->textureA;
    if (camera == nullptr || probeTransform == nullptr || target == nullptr)
        return;
    Transform* cameraTransform = camera->GetGameObject()->FindTransform();
    // Both scopes last until the function returns, so the depth and the shadow distance are
    // restored on the cube's early return as well as after a card.
    const ReflectionProbeRenderScope rendering;
    const ShadowDistanceScope shadows(probe.shadowDistance);
    camera->SetBackgroundColor(ColorRGBAf(probe.backgroundColor.r, probe.backgroundColor.g, probe.backgroundColor.b, 1.0f));
    camera->SetNear(probe.nearClip);
    camera->SetFar(probe.farClip);
    camera->SetCullingMask(probe.cullingMask);
    camera->SetClearFlags(probe.clearFlags);
    if (probe.type == kReflectionProbeCube)
    {
        // The rotation is the identity whatever the probe's own is, which keeps the cube's faces
        // aligned with the world axes.
        cameraTransform->SetPositionAndRotation(probeTransform->GetPosition(), Quaternionf());
        camera->RenderToCubemap(target, uint32_t(faceMask), nullptr, nullptr);
        return;
    }
    const Matrix4x4f matrix = probeTransform->GetLocalToWorldMatrix();
    const Vector3f forward = Normalize(matrix.GetAxisZ());
    const Vector3f up = Normalize(matrix.GetAxisY());
    Quaternionf rotation;
    if (!LookRotationToQuaternion(-forward, -up, rotation))
        rotation = Quaternionf();
    // The camera steps forward by the near distance and looks back, which puts its near plane
    // exactly on the card. For a card at the origin facing +Z with a near clip of 0.1, the camera
    // sits at z = 0.1 and starts seeing at z = 0.
    cameraTransform->SetPositionAndRotation(probeTransform->GetPosition() + forward * probe.nearClip, rotation);
    const Vector3f scale = probeTransform->GetWorldScaleLossy();
    // The orthographic size is half the view's height, so a scale of 4 by 2 gives a half height of
    // 2 and an aspect of 2, a view 8 wide and 4 high. The floor of 0.01 keeps zero or negative
    // scales from giving an empty view or a division by zero.
    const float halfHeight = std::max(scale.y, 0.01f);
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(halfHeight);
    camera->SetAspect(std::max(scale.x, 0.01f) / halfHeight);
    camera->SetTargetTexture(target);
    camera->StandaloneRender(kCameraRenderSetViewport, nullptr, "");
    // The pooled texture may go to another probe later, so the shared camera must not hold on to
    // it.
    camera->SetTargetTexture(nullptr);
}

// Filters mip 1 alone, for the chosen faces, so the work can be split by face. Finish starts at
// mip 2 and relies on this having been done. Cards and textures without mips are skipped.
void ReflectionProbeManager::FilterFirstMip(ReflectionProbe& probe, int32_t faceMask)
{
    const ProbeRenderData* render = probe.activeRender;
    if (render == nullptr || probe.type != kReflectionProbeCube || !render->textureA->HasMipMap())
        return;
    CubemapConvolve(render->textureA, render->textureB, 0, uint32_t(faceMask), 1, 1, false);
}

// Completes a refresh: filters the remaining mips, copies the result out of the pool, republishes
// the probe and gives the entry back. Without render data the filtering and copying are skipped,
// but the probe still leaves its in-flight state.
void ReflectionProbeManager::Finish(ReflectionProbe& probe)
{
    ProbeRenderData* render = probe.activeRender;
    if (render != nullptr && probe.type == kReflectionProbeCube && render->textureA->HasMipMap())
        CubemapConvolve(render->textureA, render->textureB, 0, 63, 2, -1, true);
    if (render != nullptr)
    {
        RenderTexture* target = PPtr<RenderTexture>(probe.targetTexture);
        if (target != nullptr)
        {
            // With a target set, GetTexture answers with the target, so the probe's own copy is no
            // longer needed.
            if (probe.realtimeTexture != nullptr)
                DestroySingleObject(probe.realtimeTexture);
            probe.realtimeTexture = nullptr;
        }
        else
        {
            if (probe.realtimeTexture == nullptr)
                probe.realtimeTexture = MakeProbeTexture(probe);
            target = probe.realtimeTexture;
        }
        GfxDevice* device = GetGfxDeviceUnchecked();
        // Both textures must exist on the device before the copy, and Create's result is what
        // confirms it.
        if (device != nullptr && target != nullptr && target->Create() && render->textureA->Create())
            device->CopyTexture(render->textureA->GetTextureID(), target->GetTextureID());
    }
    // Set before publishing, because GetTexture returns 0 for the probe's own texture until this
    // is true.
    probe.realtimeTextureValid = true;
    probe.refreshInFlight = false;
    probe.renderId = CurrentFrameCount();
    // A probe without a published slot, such as a card with index -1, has nothing to update.
    if (probe.dataIndex >= 0 && size_t(probe.dataIndex) < m_Published.data.size())
    {
        PublishProbe(probe, probe.GetTexture(), m_Published.data[size_t(probe.dataIndex)], m_Published.bounds[size_t(probe.dataIndex)]);
        RebuildDeferredProbes();
    }
    probe.refreshRequested = false;
    // Freed only after the copy, since from here on AcquireRenderData may hand the entry to
    // another probe; the pointer is dropped for the same reason.
    if (render != nullptr)
        render->free = true;
    probe.activeRender = nullptr;
}
