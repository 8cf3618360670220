#pragma once
// SpriteRenderer (class ID 212, renderer type 3): draws one sprite with a
// tint and optional mirroring. In the simple draw mode it draws the
// sprite's own render data; sliced and tiled it draws render data of its
// own, generated from the sprite's nine-slice border at m_Size by a job its
// fence holds. It keeps its local bounds, the sprite's texture properties
// and its place in the sprite's user list up to date, and tells sibling
// components when its tiling changes.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Sprites/Sprite.h"

struct RenderNodeQueuePrepareContext;
struct RendererUpdateJobData;
struct SpriteTilingInfo;
struct TransformAccess;

class SpriteRenderer : public Renderer, public SpriteUser
{
public:
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    // The default sprite material in one slot, simple mode, the sprite's size.
    void ContextualReset() override;
    // A component just added or copied adopts its sprite's size and keeps
    // its drawn size across a draw-mode change; then the mesh is rebuilt.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    DECLARE_OBJECT_SERIALIZE()

    // The single-renderer node: none with two materials (warned) or nothing
    // to draw.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;

    // The sprite by reference; a first sprite sets m_Size to its size.
    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSpriteReference() const { return m_Sprite; }
    Sprite* GetCachedSprite() const { return m_CachedSprite; }
    // "_MainTex" and "_MainTex_TexelSize" of the sprite's texture.
    void UpdateSpriteProperties();
    // The cached sprite, bounds and user-list link follow m_Sprite.
    void RefreshSprite();
    AABB GetLocalBounds(int32_t drawMode) const;
    // After the sprite, draw mode or size changed.
    void RebuildMesh(bool adaptScale);
    // Keeps the drawn size when the draw mode changes.
    void AdaptTransformScale();
    // Null without a sprite; the renderer's own data (its job completed)
    // when sliced or tiled.
    SpriteRenderData* GetRenderData();
    // checkOnly: whether it can be drawn as it is. Otherwise brings the
    // render data up to date; true.
    bool PrepareForRendering(bool checkOnly);
    // Only the draw mode without a sprite.
    void GetTilingInfo(SpriteTilingInfo& info) const;
    // Whether the generation job is still pending.
    bool IsGenerationPending() const;

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX != 0; }
    bool GetFlipY() const { return m_FlipY != 0; }
    void SetFlipX(bool flip) { m_FlipX = flip ? 1 : 0; }
    void SetFlipY(bool flip) { m_FlipY = flip ? 1 : 0; }
    int32_t GetDrawMode() const { return m_DrawMode; }
    // Stored values; RebuildMesh applies them.
    void SetDrawMode(int32_t mode) { m_DrawMode = mode; }
    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size) { m_Size = size; }
    void SetSpriteTileMode(int32_t mode) { m_SpriteTileMode = mode; }
    void SetAdaptiveModeThreshold(float threshold) { m_AdaptiveModeThreshold = threshold; }
    bool GetWasSpriteAssigned() const { return m_WasSpriteAssigned != 0; }
    SpriteRenderData& GetOwnRenderData() { return *m_OwnRenderData; }

    // SpriteUser: the sprite is going.
    void OnSpriteDestroyed() override;

    static void InitializeClass();
    static void CleanupClass();
    // Type 3's node preparations (main thread and jobs).
    static void PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context);
    static void PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context);
    // The update table's job over the renderers of changed transforms.
    static void UpdateTransforms(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

private:
    bool IsSlicedOrTiled() const { return m_DrawMode != kDrawModeSimple; }
    // GetRenderData without completing the generation: for callers that
    // know it is complete (job threads never touch the fence).
    SpriteRenderData* GetDrawnRenderData() const;
    // The size the sprite has in units.
    static Vector2f SpriteSizeInUnits(const Sprite& sprite);
    // The sprite's per-node record, callbacks and key word into node;
    // false when there is nothing to draw or the pages refused the record.
    bool FillSpriteNode(RenderNode& node, PageAllocationCursor& cursor, SpriteRenderData& renderData, uint32_t batchKey);
    // One node of the batched preparations; false when deferred.
    bool PrepareNode(RenderNodeQueuePrepareContext& context, bool mainThread);
    static void PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread);

    enum
    {
        kDrawModeSimple = 0
    };

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color;
    uint8_t m_FlipX;
    uint8_t m_FlipY;
    Sprite* m_CachedSprite;
    SpriteUserNode m_SpriteNode;
    JobFence m_GenerationFence;
    SpriteRenderData* m_OwnRenderData;
    Vector2f m_Size;
    int32_t m_DrawMode;
    float m_AdaptiveModeThreshold;
    int32_t m_SpriteTileMode;
    int32_t m_AppliedDrawMode;
    uint8_t m_WasSpriteAssigned;
};

void RegisterSpriteRendererClass();
// Every sprite renderer's own render data gets fresh device buffers (after
// the device lost its resources).
void ResetAllSpriteRendererRenderData();
