/*
 * Keeps one custom render texture's settings, buffers and links in step, while the manager does
 * the drawing. Waking adds the texture to the manager's lists and cleanup takes it out. In
 * between, the manager calls Tick on each run, which prepares zones and second buffer and queues
 * an update when a material hash has moved. RecordDependencies stores those hashes and rebuilds
 * the links by which the manager orders its updates, so it has to run before a sort.
 */
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTexture.h"

#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Materials/Material.h"

CustomRenderTexture::CustomRenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : RenderTexture(label, mode)
    , m_PassGroups(label)
    , m_UpdateZones(label)
    , m_ZoneCenters(label)
    , m_ZoneSizesAndRotations(label)
    , m_ZonePrimitiveIDs(label)
{
}

CustomRenderTexture::~CustomRenderTexture() = default;

void CustomRenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    RenderTexture::AwakeAfterLoad(mode);
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->Add(*this);
}

void CustomRenderTexture::CleanupBeforeDestroy()
{
    // The manager's lists hold raw pointers, so the texture must leave them before it is torn
    // down, or the next run would use a dead object.
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->Remove(*this);
    if (m_SecondBuffer != nullptr)
        DropSecondBuffer();
    RenderTexture::CleanupBeforeDestroy();
}

Material* CustomRenderTexture::GetMaterial() const
{
    return m_Material;
}

Material* CustomRenderTexture::GetInitMaterial() const
{
    return m_InitMaterial;
}

Texture* CustomRenderTexture::GetInitTexture() const
{
    return m_InitTexture;
}

int32_t CustomRenderTexture::GetSliceCount() const
{
    if (GetDimension() == kTexDimCube)
        return 6;
    // A depth below 1 gives 0, so loops over the slices simply do not run.
    if (GetDimension() == kTexDim3D)
        return GetVolumeDepth() < 1 ? 0 : GetVolumeDepth();
    return 1;
}

void CustomRenderTexture::Tick(float seconds)
{
    // UpdateTexture compares this sum with the update period and sets it back to zero when it
    // draws.
    m_TimeSinceUpdate += seconds;
    Create();
    if (m_ZonesDirty)
    {
        RebuildZones();
        m_ZonesDirty = false;
    }
    UpdateSecondBuffer();
    const Material* material = GetMaterial();
    const Material* initMaterial = GetInitMaterial();
    // A missing material hashes as 0, so assigning or removing one normally shows up as a change
    // too.
    const uint32_t hash = material != nullptr ? material->ComputeHash() : 0;
    const uint32_t initHash = initMaterial != nullptr ? initMaterial->ComputeHash() : 0;
    // The initialisation material counts only while it is the chosen source.
    if (hash == m_MaterialHash && (m_InitSource != kCustomRenderTextureInitFromMaterial || initHash == m_InitMaterialHash))
        return;
    // This stores the new hashes; without it the same change would be found again on the next
    // tick.
    RecordDependencies();
    if (CustomRenderTextureManager* manager = GetCustomRenderTextureManager())
        manager->QueueUpdate(*this);
}

bool CustomRenderTexture::SecondBufferMatches() const
{
    // The caller must have checked that the buffer exists.
    const RenderTexture& second = *m_SecondBuffer;
    const uint32_t layoutFlags = kFlagMipMap | kFlagGenerateMips | kFlagSRGB;
    return second.GetWidth() == GetWidth() && second.GetHeight() == GetHeight() && second.GetVolumeDepth() == GetVolumeDepth()
        && second.GetColorFormat() == GetColorFormat() && second.GetDimension() == GetDimension()
        && (second.GetFlags() & layoutFlags) == (GetFlags() & layoutFlags) && second.GetDepthFormat() == GetDepthFormat();
}

void CustomRenderTexture::DropSecondBuffer()
{
    // Nothing else knows the buffer, and its hide flags keep it from the
    // unused-object sweep: it is destroyed, not only released.
    DestroySingleObject(m_SecondBuffer);
    m_SecondBuffer = nullptr;
}

void CustomRenderTexture::UpdateSecondBuffer()
{
    // Dropping leaves the pointer null, so one call can both discard and replace. If the width
    // goes from 256 to 512, the old buffer fails the match, is destroyed, and a 512 one is made
    // below.
    if (m_SecondBuffer != nullptr && (!m_DoubleBuffered || !SecondBufferMatches()))
        DropSecondBuffer();
    if (!m_DoubleBuffered || m_SecondBuffer != nullptr)
        return;
    // The buffer is produced as a plain RenderTexture, so waking it does not put it in the
    // manager's lists.
    RenderTexture* second = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    if (second == nullptr)
        return;
    second->Reset();
    second->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    second->SetHideFlags(Material::kHideAndDontSaveFlags);
    second->SetName(Format("%s_2", GetName()).c_str());
    // Every property that SecondBufferMatches compares has to be copied here; one left out could
    // make the buffer be dropped and rebuilt on each tick.
    second->SetColorFormat(GetColorFormat());
    second->SetWidth(GetWidth());
    second->SetHeight(GetHeight());
    second->SetVolumeDepth(GetVolumeDepth());
    second->SetSRGBReadWrite((GetFlags() & kFlagSRGB) != 0);
    second->SetMipMap((GetFlags() & kFlagMipMap) != 0);
    second->SetGenerateMips((GetFlags() & kFlagGenerateMips) != 0);
    second->SetDepthFormat(GetDepthFormat());
    second->SetDimension(GetDimension());
    second->Create();
    m_SecondBuffer = second;
}

namespace
{
// Links texture to the custom render texture of instanceID when it is one
// other than texture.
void AddCustomRenderTextureDependency(CustomRenderTexture& texture, int32_t instanceID)
{
    CustomRenderTexture* read = dynamic_cast<CustomRenderTexture*>(InstanceIDToObject(instanceID));
    // A texture that reads itself is not linked, which keeps it from becoming its own dependency.
    if (read == nullptr || read == &texture)
        return;
    // The link is kept on both sides, as IDs that are resolved again at each use. Sets make a
    // texture found in several slots count once.
    texture.m_Dependencies.insert(read->GetInstanceID());
    read->m_Dependents.insert(texture.GetInstanceID());
}

void AddMaterialDependencies(CustomRenderTexture& texture, const Material* material)
{
    if (material == nullptr)
        return;
    for (const auto& entry : material->GetSavedProperties().m_TexEnvs)
        AddCustomRenderTextureDependency(texture, entry.second.m_Texture);
}
}

void CustomRenderTexture::RecordDependencies()
{
    const Material* material = GetMaterial();
    const Material* initMaterial = GetInitMaterial();
    m_MaterialHash = material != nullptr ? material->ComputeHash() : 0;
    m_InitMaterialHash = initMaterial != nullptr ? initMaterial->ComputeHash() : 0;
    // The old links are undone from the far side first, while m_Dependencies still lists them. If
    // this texture read B and now reads C, B forgets it here and C learns of it below.
    for (int32_t id : m_Dependencies)
        if (CustomRenderTexture* read = dynamic_cast<CustomRenderTexture*>(InstanceIDToObject(id)))
            read->m_Dependents.erase(GetInstanceID());
    m_Dependencies.clear();
    AddCustomRenderTextureDependency(*this, m_InitTexture.GetInstanceID());
    AddMaterialDependencies(*this, material);
    AddMaterialDependencies(*this, initMaterial);
}
