/*
 * Decides which custom render textures are initialised and updated in a run, and in what order.
 * Textures enter the lists through Add or the queue calls, and Update works through them:
 * dependencies are recorded, every texture ticks, initialisations are drawn, then updates. The
 * one-shot lists are emptied afterwards, while the realtime lists keep their textures until
 * Remove. The lists hold raw pointers and own nothing, so a texture has to be removed before it
 * dies.
 */
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureManager.h"

#include <algorithm>
#include <map>
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTexture.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

namespace
{
CustomRenderTextureManager* s_CustomRenderTextureManager = nullptr;

// The order is that of the index enum used by the draws, and the count that of m_PropertyIDs.
const char* const kCustomRenderTexturePropertyNames[8] = { "CustomRenderTextureCenters", "CustomRenderTextureSizesAndRotations",
    "CustomRenderTexturePrimitiveIDs", "CustomRenderTextureParameters", "_CustomRenderTextureInfo", "_SelfTexture2D", "_SelfTexture3D",
    "_SelfTextureCube" };

bool ListHolds(const CustomRenderTextureManager::TextureList& list, const CustomRenderTexture* texture)
{
    return std::find(list.begin(), list.end(), texture) != list.end();
}

void AddOnce(CustomRenderTextureManager::TextureList& list, CustomRenderTexture* texture)
{
    if (!ListHolds(list, texture))
        list.push_back(texture);
}

void RemoveFromList(CustomRenderTextureManager::TextureList& list, const CustomRenderTexture* texture)
{
    // std::remove closes the gaps and keeps the order, so a sorted realtime list stays sorted. The
    // resize only cuts the tail, and a texture not in the list changes nothing.
    CustomRenderTexture** end = std::remove(list.begin(), list.end(), texture);
    list.resize_uninitialized(static_cast<size_t>(end - list.begin()));
}

// The longest chain of textures a texture reads, directly or through
// others (a cycle counts once).
int32_t DependencyDepth(const CustomRenderTexture& texture, std::map<int32_t, int32_t>& depths)
{
    const auto known = depths.find(texture.GetInstanceID());
    if (known != depths.end())
        return known->second;
    // The provisional 0 ends the recursion when a cycle leads back here. If A and B read each
    // other and A is asked first, B sees A at 0 and becomes 1, then A becomes 2.
    depths[texture.GetInstanceID()] = 0;
    int32_t depth = 0;
    // One more than the deepest texture read: if C reads B and B reads A, A gets 0, B 1 and C 2.
    // IDs that no longer resolve to a custom render texture are skipped.
    for (int32_t id : texture.m_Dependencies)
        if (const CustomRenderTexture* read = dynamic_cast<const CustomRenderTexture*>(InstanceIDToObject(id)))
            depth = std::max(depth, DependencyDepth(*read, depths) + 1);
    depths[texture.GetInstanceID()] = depth;
    return depth;
}
}

CustomRenderTextureManager::CustomRenderTextureManager()
    : m_All(kMemRenderer)
    , m_ToInitialize(kMemRenderer)
    , m_ToInitializeRealtime(kMemRenderer)
    , m_ToUpdateRealtime(kMemRenderer)
    , m_ToUpdate(kMemRenderer)
    , m_DependencyDirty(kMemRenderer)
{
    for (int32_t i = 0; i < 8; ++i)
        m_PropertyIDs[i] = Varnith::MakeFastPropertyName(kCustomRenderTexturePropertyNames[i]);
}

CustomRenderTextureManager::~CustomRenderTextureManager() = default;

void CustomRenderTextureManager::CreateDeviceObjects()
{
    // A graphics reset runs this again, so the earlier blit material is destroyed first.
    if (m_BlitMaterial != nullptr)
        DestroySingleObject(m_BlitMaterial);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    // Without the shader the material stays null, and InitializeSlice falls back to clearing where
    // it would have blitted.
    m_BlitMaterial = shader != nullptr ? Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags) : nullptr;
    const GfxDepthState depth = { 0, 8 };
    m_DepthState = GetGfxDevice().CreateDepthState(depth);
    // Set even if the shader was not found, so Update does not retry; only a graphics reset runs
    // this again.
    m_Initialized = true;
}

void CustomRenderTextureManager::OnGraphicsReset()
{
    CreateDeviceObjects();
    const Vector4f zeros[kCustomRenderTextureZonesPerDraw] = {};
    const float zeroFloats[kCustomRenderTextureZonesPerDraw] = {};
    for (CustomRenderTexture* texture : m_All)
    {
        if (Material* material = texture->GetMaterial())
        {
            // The arrays get 16 entries, the most a single draw uses, whatever the texture's
            // present zone count.
            material->SetVectorArray(m_PropertyIDs[0], zeros, kCustomRenderTextureZonesPerDraw);
            material->SetVectorArray(m_PropertyIDs[1], zeros, kCustomRenderTextureZonesPerDraw);
            material->SetFloatArray(m_PropertyIDs[2], zeroFloats, kCustomRenderTextureZonesPerDraw);
        }
        // Both calls pass over textures that are realtime in that respect, since their own lists
        // bring them up on each run anyway.
        QueueInitialize(*texture);
        QueueUpdate(*texture);
    }
}

void CustomRenderTextureManager::Add(CustomRenderTexture& texture)
{
    // Joining twice is harmless, because no list takes a texture a second time.
    AddOnce(m_All, &texture);
    if (texture.m_InitMode == kCustomRenderTextureRealtime)
        AddOnce(m_ToInitializeRealtime, &texture);
    else
        QueueInitialize(texture);
    if (texture.m_UpdateMode == kCustomRenderTextureRealtime)
    {
        AddOnce(m_ToUpdateRealtime, &texture);
        // The new texture went to the end of the list, where it may stand after one that reads it.
        m_SortRealtime = true;
    }
    else
        QueueUpdate(texture);
    // Recording waits for the next Update, which does it before any texture ticks.
    AddOnce(m_DependencyDirty, &texture);
}

void CustomRenderTextureManager::Remove(CustomRenderTexture& texture)
{
    for (TextureList* list : { &m_All, &m_ToInitialize, &m_ToInitializeRealtime, &m_ToUpdateRealtime, &m_ToUpdate, &m_DependencyDirty })
        RemoveFromList(*list, &texture);
}

void CustomRenderTextureManager::QueueInitialize(CustomRenderTexture& texture)
{
    if (texture.m_InitMode != kCustomRenderTextureRealtime)
        AddOnce(m_ToInitialize, &texture);
}

void CustomRenderTextureManager::QueueUpdate(CustomRenderTexture& texture)
{
    if (texture.m_UpdateMode != kCustomRenderTextureRealtime)
        AddOnce(m_ToUpdate, &texture);
}

void CustomRenderTextureManager::SortByDependencies(TextureList& textures)
{
    std::map<int32_t, int32_t> depths;
    // Filling the map for the whole list first means the comparison below only looks depths up and
    // never inserts during the sort.
    for (CustomRenderTexture* texture : textures)
        DependencyDepth(*texture, depths);
    // A stable sort keeps textures of equal depth in the order in which they were queued.
    std::stable_sort(textures.begin(), textures.end(), [&depths](const CustomRenderTexture* a, const CustomRenderTexture* b) {
        return depths[a->GetInstanceID()] < depths[b->GetInstanceID()];
    });
}

void CustomRenderTextureManager::Update(bool force)
{
    const TimeManager* time = GetTimeManager();
    const int32_t frame = time != nullptr ? time->GetFrameCount() : 0;
    // Without a time manager the frame is always 0. The first run still passes, as m_LastFrame
    // starts at -1, but later ones then need force.
    if (frame == m_LastFrame && !force)
        return;
    m_LastFrame = frame;
    if (!m_Initialized)
        CreateDeviceObjects();
    // This comes before the ticks so that a new texture's stored hashes are current and Tick does
    // not take it for changed, and so that the sorts below see its links.
    for (CustomRenderTexture* texture : m_DependencyDirty)
        texture->RecordDependencies();
    m_DependencyDirty.clear();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A tick may add to m_ToUpdate but not to m_All, so this loop's list stays unchanged while it
    // runs.
    for (CustomRenderTexture* texture : m_All)
        texture->Tick(delta);
    // Initialisation comes first so that updates in the same run draw over the initial contents.
    InitializeTextures(m_ToInitialize);
    InitializeTextures(m_ToInitializeRealtime);
    UpdateTextures(m_ToUpdate, true);
    UpdateTextures(m_ToUpdateRealtime, m_SortRealtime);
    m_ToUpdate.clear();
    m_ToInitialize.clear();
    m_SortRealtime = false;
}

CustomRenderTextureManager* GetCustomRenderTextureManager()
{
    return s_CustomRenderTextureManager;
}

void CreateCustomRenderTextureManager()
{
    if (s_CustomRenderTextureManager == nullptr)
        s_CustomRenderTextureManager = NewWithLabel<CustomRenderTextureManager>(kMemRenderer);
}

void DestroyCustomRenderTextureManager()
{
    DeleteWithLabel(s_CustomRenderTextureManager, kMemRenderer);
    // With the pointer null, textures cleaned up later find no manager and skip their removal.
    s_CustomRenderTextureManager = nullptr;
}
