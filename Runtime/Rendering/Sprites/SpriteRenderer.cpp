// The sprite renderer's life: its sprite and user-list link, its bounds and
// scale, its own render data for the sliced and tiled modes, and the
// process-wide list of that render data.
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Every sprite renderer's own render data; main thread.
dynamic_array<SpriteRenderData*>& OwnSpriteRenderDataList()
{
    // Built on first use, so it exists for whichever renderer is constructed first.
    static dynamic_array<SpriteRenderData*> list(kMemSprites);
    return list;
}

// A pointer already listed draws the warning and is added all the same; UnlistOwnSpriteRenderData
// takes out every entry equal to it.
void ListOwnSpriteRenderData(SpriteRenderData* renderData)
{
    dynamic_array<SpriteRenderData*>& list = OwnSpriteRenderDataList();
    if (std::find(list.begin(), list.end(), renderData) != list.end())
        WarningString("Attempt to insert 9Slice RenderData twice");
    list.push_back(renderData);
}

void UnlistOwnSpriteRenderData(SpriteRenderData* renderData)
{
    dynamic_array<SpriteRenderData*>& list = OwnSpriteRenderDataList();
    // Goes from the back so that the entry moved into the gap has been looked at already: in [a,
    // x, b] the x at 1 is replaced by b, which leaves [a, b]. The order of the list is not kept.
    for (size_t i = list.size(); i-- > 0;)
    {
        if (list[i] != renderData)
            continue;
        list[i] = list.back();
        list.pop_back();
    }
}

// Creation and listing go together, as do unlisting and deletion below, so the list does not keep
// a pointer to deleted data.
SpriteRenderData* NewOwnSpriteRenderData()
{
    SpriteRenderData* renderData = NewWithLabel<SpriteRenderData>(kMemSprites);
    ListOwnSpriteRenderData(renderData);
    return renderData;
}

void DeleteOwnSpriteRenderData(SpriteRenderData* renderData)
{
    UnlistOwnSpriteRenderData(renderData);
    DeleteWithLabel(renderData, kMemSprites);
}

// False if any centre or extent component is infinite or not a number; such bounds would carry
// over into the transform's scale.
bool IsFiniteSpriteBounds(const AABB& bounds)
{
    for (int32_t axis = 0; axis < 3; ++axis)
        if (!std::isfinite(bounds.m_Center[axis]) || !std::isfinite(bounds.m_Extent[axis]))
            return false;
    return true;
}
}

// Covers the data renderers own, in simple mode too, but not the data of the sprites. The meshes
// stay; fresh device records and both dirty flags make the buffers be filled anew.
void ResetAllSpriteRendererRenderData()
{
    for (SpriteRenderData* renderData : OwnSpriteRenderDataList())
        renderData->ResetRenderingData();
}

// The own render data is made at once, whatever the draw mode, so RebuildMesh and
// PrepareForRendering use it without a null test. It lasts until CleanupBeforeDestroy.
SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeSprite, label, mode)
    , m_Color(1.0f, 1.0f, 1.0f, 1.0f)
    , m_FlipX(0)
    , m_FlipY(0)
    , m_CachedSprite(nullptr)
    , m_SpriteNode(this)
    , m_OwnRenderData(NewOwnSpriteRenderData())
    , m_Size(1.0f, 1.0f)
    , m_DrawMode(kDrawModeSimple)
    , m_AdaptiveModeThreshold(0.5f)
    , m_SpriteTileMode(0)
    , m_AppliedDrawMode(kDrawModeSimple)
    , m_WasSpriteAssigned(0)
{
    SetFlagBits(kRendererCastShadowsMask | kRendererReceiveShadowsBit, false);
    m_TransformInfo.localBounds = AABB::zero;
}

SpriteRenderer::~SpriteRenderer()
{
    m_SpriteNode.RemoveFromList();
    // The generation job writes into the own mesh, so it has to finish before that data is
    // deleted.
    if (!m_GenerationFence.IsEmpty())
        WaitForJobFence(m_GenerationFence);
    // Already null when CleanupBeforeDestroy has run.
    if (m_OwnRenderData != nullptr)
        DeleteOwnSpriteRenderData(m_OwnRenderData);
}

const TypeRecord* SpriteRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* SpriteRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::SpriteRenderer;
}

void SpriteRenderer::Reset()
{
    Renderer::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_DrawMode = kDrawModeSimple;
    m_AdaptiveModeThreshold = 0.5f;
    m_SpriteTileMode = 0;
    // Kept equal to m_DrawMode, so the next awake does not take the reset for a mode change and
    // rescale the transform.
    m_AppliedDrawMode = kDrawModeSimple;
}

void SpriteRenderer::ContextualReset()
{
    Renderer::ContextualReset();
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
        SetMaterial(PPtr<Material>(settings->GetDefaultSpriteMaterial(0).GetInstanceID()), 0);
    if (m_DrawMode != kDrawModeSimple)
    {
        // The mode changes before the rebuild, which compares the bounds still stored from the old
        // mode with those of the simple one and rescales the transform to keep the drawn size.
        m_DrawMode = kDrawModeSimple;
        RebuildMesh(true);
    }
    if (const Sprite* sprite = m_Sprite)
        m_Size = SpriteSizeInUnits(*sprite);
}

// Brings everything derived from the loaded fields up to date. RefreshSprite has to come before
// the size and the mesh, since both work from m_CachedSprite.
void SpriteRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    UpdateSpriteProperties();
    RefreshSprite();
    bool adapt = false;
    if ((mode & 7) == 0)
    {
        // A sprite where there was none before: the size starts as the sprite's own. Later awakes
        // keep the stored size.
        if (m_WasSpriteAssigned == 0 && m_CachedSprite != nullptr)
            m_Size = SpriteSizeInUnits(*m_CachedSprite);
        // The fields hold the new mode already; m_AppliedDrawMode remembers the one last built, so
        // a difference means the scale must be adapted.
        adapt = m_AppliedDrawMode != m_DrawMode;
    }
    m_AppliedDrawMode = m_DrawMode;
    // Also covers the simple mode, for which RebuildMesh has no wait of its own.
    if (!m_GenerationFence.IsEmpty())
        WaitForJobFence(m_GenerationFence);
    RebuildMesh(adapt);
}

void SpriteRenderer::CleanupBeforeDestroy()
{
    m_SpriteNode.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
    if (!m_GenerationFence.IsEmpty())
        WaitForJobFence(m_GenerationFence);
    DeleteOwnSpriteRenderData(m_OwnRenderData);
    // Keeps the destructor from deleting the data a second time.
    m_OwnRenderData = nullptr;
}

// Only the raw pointer goes. The m_Sprite reference, the bounds and the own mesh stay as they are,
// while GetDrawnRenderData gives null from here on.
void SpriteRenderer::OnSpriteDestroyed()
{
    m_CachedSprite = nullptr;
}

// The rectangle's pixels over pixels per unit: 64 x 32 at 100 gives 0.64 x 0.32.
Vector2f SpriteRenderer::SpriteSizeInUnits(const Sprite& sprite)
{
    return Vector2f(sprite.GetRect().width / sprite.GetPixelsToUnits(), sprite.GetRect().height / sprite.GetPixelsToUnits());
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    if (sprite == m_Sprite)
        return;
    const Sprite* current = m_Sprite;
    const Sprite* next = sprite;
    // Only the step from no sprite to a sprite takes over its size; swapping one sprite for
    // another keeps the size already set.
    if (current == nullptr && next != nullptr)
        m_Size = SpriteSizeInUnits(*next);
    m_Sprite = sprite;
    UpdateSpriteProperties();
    // Sets m_CachedSprite, which RebuildMesh reads; the other way round the mesh would be built
    // from the previous sprite.
    RefreshSprite();
    RebuildMesh(false);
}

// Writes the sprite's texture and its size values into the renderer's property sheet. Without a
// sprite the sheet keeps what it had.
void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = m_Sprite;
    if (sprite == nullptr)
        return;
    ShaderPropertySheet* sheet = GetWritablePropertyBlock();
    if (sheet == nullptr)
        return;
    static const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
    static const int32_t texelSize = Varnith::MakeFastPropertyName("_MainTex_TexelSize");
    const Texture2D* texture = sprite->GetRenderData().GetTexture();
    if (texture == nullptr)
    {
        // Overwrites the entries rather than skipping them, so the texture of an earlier sprite
        // does not stay in the sheet.
        sheet->SetTextureById(mainTex, 0, 2, 0);
        sheet->SetVector(texelSize, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
    else
    {
        sheet->SetTextureById(mainTex, int32_t(texture->GetTextureID()), 2, 0);
        // The last two values are the size of the texture's data, not the device size that texture
        // coordinates are divided by.
        sheet->SetVector(texelSize, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetDataWidth()), float(texture->GetDataHeight())));
    }
    // Setters leave the hashes as they were; the batcher merges only nodes
    // whose sheets hash alike, so sprites of other textures must differ.
    sheet->ComputeHash();
}

void SpriteRenderer::RefreshSprite()
{
    Sprite* sprite = m_Sprite;
    // An unchanged sprite keeps its link and bounds; RebuildMesh sets the bounds again in any case
    // while there is a sprite.
    if (sprite == m_CachedSprite)
        return;
    m_CachedSprite = sprite;
    m_TransformInfo.localBounds = GetLocalBounds(m_DrawMode);
    BoundsChanged();
    // One node serves for whichever sprite is current, so it leaves the old user list before it
    // joins the new one.
    m_SpriteNode.RemoveFromList();
    if (sprite != nullptr)
        sprite->AddUser(m_SpriteNode);
}

AABB SpriteRenderer::GetLocalBounds(int32_t drawMode) const
{
    if (m_CachedSprite == nullptr)
        return AABB::zero;
    if (drawMode == kDrawModeSimple)
        return m_CachedSprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX != 0, m_FlipY != 0);
    const Vector2f& pivot = m_CachedSprite->GetPivot();
    const float fx = m_FlipX != 0 ? -1.0f : 1.0f, fy = m_FlipY != 0 ? -1.0f : 1.0f;
    const Vector3f low(-fx * pivot.x * m_Size.x, -fy * pivot.y * m_Size.y, -0.1f);
    const Vector3f high(fx * (m_Size.x - pivot.x * m_Size.x), fy * (m_Size.y - pivot.y * m_Size.y), 0.1f);
    // A flip (or a negative size) swaps the two ends: extents stay positive.
    const Vector3f half = (high - low) * 0.5f;
    return AABB((low + high) * 0.5f, Vector3f(std::fabs(half.x), std::fabs(half.y), half.z));
}

void SpriteRenderer::RebuildMesh(bool adaptScale)
{
    if (m_CachedSprite == nullptr)
    {
        // Lets the next awake that finds a sprite take over its size.
        m_WasSpriteAssigned = 0;
        const SharedMeshData* mesh = m_OwnRenderData->GetSharedMeshData();
        // An own mesh without vertices is kept; otherwise the whole render data is replaced, which
        // drops its textures and buffers along with the mesh.
        if (mesh != nullptr && mesh->m_VertexData.GetVertexCount() != 0)
        {
            if (!m_GenerationFence.IsEmpty())
                WaitForJobFence(m_GenerationFence);
            DeleteOwnSpriteRenderData(m_OwnRenderData);
            m_OwnRenderData = NewOwnSpriteRenderData();
        }
        return;
    }
    m_WasSpriteAssigned = 1;
    // Comes before localBounds is overwritten below, as it needs the bounds of the mode used until
    // now.
    if (adaptScale)
        AdaptTransformScale();
    if (IsSlicedOrTiled())
    {
        const SpriteRenderData& source = m_CachedSprite->GetRenderData();
        m_OwnRenderData->texture = source.texture;
        m_OwnRenderData->alphaTexture = source.alphaTexture;
        // The pending job writes the mesh until its fence completes.
        if (!m_GenerationFence.IsEmpty())
            WaitForJobFence(m_GenerationFence);
        // The unique mesh goes to the job, so a render node holding the former one keeps its
        // vertices. The fence covers the job from here, and whoever touches the mesh waits on it
        // first.
        GenerateSlicedSpriteMesh(m_GenerationFence, m_OwnRenderData->AcquireUniqueSharedMeshData(), m_Size, m_DrawMode, m_SpriteTileMode == 1,
            *m_CachedSprite, m_AdaptiveModeThreshold);
        // Does not wait for the job: it only swaps in a fresh device record and sets the dirty
        // flags, and the upload follows in PrepareForRendering.
        m_OwnRenderData->ResetRenderingData();
    }
    m_TransformInfo.localBounds = GetLocalBounds(IsSlicedOrTiled() ? m_DrawMode : kDrawModeSimple);
    BoundsChanged();
    if (GameObject* gameObject = GetGameObject())
    {
        SpriteTilingInfo tiling;
        GetTilingInfo(tiling);
        MessageData data = {};
        data.type = &MessageParameterTypes::SpriteTilingProperty;
        // Points at a local, so receivers may use it only while the message is being sent.
        data.value.pointerValue = &tiling;
        gameObject->SendComponentMessage(EngineMessages::OnSpriteTilingPropertyChange, data);
    }
}

// Rescales the transform so that the sprite covers the same width and height in the new mode. Does
// nothing without a sprite or a transform, or when the old bounds are not finite. The z scale is
// kept.
void SpriteRenderer::AdaptTransformScale()
{
    const AABB& current = m_TransformInfo.localBounds;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (m_CachedSprite == nullptr || transform == nullptr || !IsFiniteSpriteBounds(current))
        return;
    const AABB next = GetLocalBounds(m_DrawMode);
    const Vector3f s = transform->GetLocalScale();
    const Vector3f e(current.m_Extent.x * s.x, current.m_Extent.y * s.y, current.m_Extent.z * s.z);
    Vector3f scale;
    // An old extent of 0.32 at scale 2 covers 0.64; with a new extent of 0.5 the scale becomes
    // 0.64 / 0.5 = 1.28.
    if (IsSlicedOrTiled())
        scale = Vector3f(e.x / next.m_Extent.x, e.y / next.m_Extent.y, s.z);
    else
    {
        // The old scale cancels out, leaving the same ratio. Going back from the example above,
        // 1.28 * 0.64 / (0.32 * 1.28) = 2.
        const Vector3f n(next.m_Extent.x * s.x, next.m_Extent.y * s.y, next.m_Extent.z * s.z);
        scale = Vector3f(s.x * e.x / n.x, s.y * e.y / n.y, s.z);
    }
    transform->SetLocalScale(scale);
}

bool SpriteRenderer::IsGenerationPending() const
{
    return !IsJobFenceDone(m_GenerationFence);
}

// Waits for the generation job, so the caller may read the mesh at once. In simple mode the data
// is the sprite's and no job writes it here.
SpriteRenderData* SpriteRenderer::GetRenderData()
{
    if (m_CachedSprite != nullptr && IsSlicedOrTiled() && !m_GenerationFence.IsEmpty())
        WaitForJobFence(m_GenerationFence);
    return GetDrawnRenderData();
}

// Gives the same data without waiting: in the sliced and tiled modes a job may still be writing
// its mesh.
SpriteRenderData* SpriteRenderer::GetDrawnRenderData() const
{
    if (m_CachedSprite == nullptr)
        return nullptr;
    return IsSlicedOrTiled() ? m_OwnRenderData : &m_CachedSprite->GetRenderData();
}

// With checkOnly it neither waits nor builds, and tells whether the data is ready; otherwise it
// does the work and returns true. Without a sprite the check gives false, and the preparing call
// has nothing to do.
bool SpriteRenderer::PrepareForRendering(bool checkOnly)
{
    if (m_CachedSprite == nullptr)
        return !checkOnly;
    if (!IsSlicedOrTiled())
    {
        if (checkOnly)
            return m_CachedSprite->IsRenderDataReady();
        m_CachedSprite->PrepareRenderData();
        return true;
    }
    if (checkOnly)
        return m_OwnRenderData->GetRenderingData() != nullptr && !m_OwnRenderData->IsUVDirty() && !m_OwnRenderData->IsGPUDirty()
            && !IsGenerationPending();
    // The buffers are filled from the mesh, so the job writing it must be done first.
    if (!m_GenerationFence.IsEmpty())
        WaitForJobFence(m_GenerationFence);
    m_OwnRenderData->UpdateGPUBuffers();
    return true;
}

void SpriteRenderer::GetTilingInfo(SpriteTilingInfo& info) const
{
    // Without a sprite only the draw mode is set; the rest keeps its defaults.
    info = SpriteTilingInfo();
    info.drawMode = m_DrawMode;
    const Sprite* sprite = m_CachedSprite;
    if (sprite == nullptr)
        return;
    const float p = sprite->GetPixelsToUnits();
    const Vector4f& border = sprite->GetBorder();
    // Borders are in pixels and the sizes below in units, so they are converted: 12 pixels at 100
    // to the unit give 0.12.
    info.border = Vector4f(border.x / p, border.y / p, border.z / p, border.w / p);
    info.pivot = sprite->GetPivot();
    // The old size is the sprite's natural one, not the renderer's previous size; the new size is
    // the renderer's current one.
    info.oldSize = SpriteSizeInUnits(*sprite);
    info.newSize = m_Size;
    info.adaptiveTiling = m_SpriteTileMode == 1;
    info.adaptiveTilingThreshold = m_AdaptiveModeThreshold;
}
