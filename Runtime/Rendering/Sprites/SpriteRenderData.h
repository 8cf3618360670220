#pragma once
// SpriteRenderData: what a sprite is drawn from. The texture (and alpha
// texture) it samples, where its pixels lie there, how it was packed, and
// its mesh: CPU data and device buffers in reference-counted records that
// render nodes may still hold, so every write goes to a private copy
// (copy-on-write). Two dirty flags say what must be rebuilt before drawing.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class SharedMeshData;
class SharedMeshRenderingData;
class Texture2D;
struct Vector3f;
template<class T>
class StrideIterator;

enum SpritePackingRotation : uint32_t
{
    kSpritePackingRotationNone = 0,
    kSpritePackingRotationFlipHorizontal = 1,
    kSpritePackingRotationFlipVertical = 2,
    kSpritePackingRotation180 = 3,
    kSpritePackingRotation90 = 4
};

class SpriteRenderData;

// How the render data maps mesh positions to texture coordinates: the
// texture's device size, the packing rotation and the pivot in the
// rectangle. Set only with a texture that has a device size.
class SpriteUVMapping
{
public:
    // False (nothing set) without a resolved texture of device size.
    bool Init(const SpriteRenderData& renderData, const Vector2f& pivot, const Rectf& rect);
    // Rotations past 90 degrees leave coordinates alone.
    bool IsKnownRotation() const;
    Vector2f Map(float x, float y) const;
    // Map over count vertices, with the mapping's values held in locals so
    // that the loop neither reloads them through the written coordinates
    // nor branches per vertex; the same bits as Map.
    void MapAll(StrideIterator<Vector3f> position, StrideIterator<Vector2f> uv, uint32_t count) const;

private:
    float m_Width = 0.0f, m_Height = 0.0f;
    float m_ScaleX = 1.0f, m_OffsetX = 0.0f, m_ScaleY = 1.0f, m_OffsetY = 0.0f;
    float m_ScaleU = 1.0f, m_OffsetU = 0.0f, m_ScaleV = 1.0f, m_OffsetV = 0.0f;
    uint32_t m_Rotation = 0;
};

class SpriteRenderData
{
public:
    // settingsRaw: bit 0 packed, bit 1 packing mode (1 rectangle, 0
    // tight), bits 2..5 packing rotation, bit 6 mesh type (1 tight).
    enum SettingsBits : uint32_t
    {
        kSettingsPacked = 1u << 0,
        kSettingsPackingModeRectangle = 1u << 1,
        kSettingsRotationShift = 2,
        kSettingsRotationMask = 15u << 2,
        kSettingsMeshTypeTight = 1u << 6
    };

    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    // The texture resolved (loaded when not in memory); null for none.
    Texture2D* GetTexture() const;
    Texture2D* GetAlphaTexture() const;

    bool IsPacked() const { return (settingsRaw & kSettingsPacked) != 0; }
    bool IsRectanglePacked() const { return (settingsRaw & kSettingsPackingModeRectangle) != 0; }
    uint32_t GetPackingRotation() const { return (settingsRaw & kSettingsRotationMask) >> kSettingsRotationShift; }
    bool IsTightMesh() const { return (settingsRaw & kSettingsMeshTypeTight) != 0; }
    void SetTightMesh(bool tight) { settingsRaw = tight ? (settingsRaw | kSettingsMeshTypeTight) : (settingsRaw & ~uint32_t(kSettingsMeshTypeTight)); }

    // Readers keep a reference for as long as they use the record and
    // release it; writers take the unique one.
    SharedMeshData* AcquireSharedMeshData();
    SharedMeshData* AcquireUniqueSharedMeshData();
    const SharedMeshData* GetSharedMeshData() const { return m_SharedMeshData; }
    SharedMeshRenderingData* GetRenderingData() const { return m_RenderingData; }
    void UnshareMeshData();
    void UnshareRenderingData();

    // The four-vertex rectangle (rect and offset in pixels, offset the
    // pivot's distance from the rectangle's centre).
    void GenerateQuadMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // The tight mesh traced from the texture's alpha, else the rectangle;
    // returns the outline's bounding rectangle (zero when nothing was read).
    Rectf GenerateOutlineMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, float pixelsToUnits);
    // Texture coordinates from the positions; only when dirty or forced and
    // only with a resolved texture that has a device size.
    void UpdateUVs(bool force, const Vector2f& pivot, const Rectf& rect);
    // Device buffers from the mesh data, when dirty.
    void UpdateGPUBuffers();
    // After the mesh was rewritten elsewhere: fresh device record, both
    // dirty flags set.
    void ResetRenderingData();
    // Device buffers released, both references dropped.
    void Release();

    bool IsUVDirty() const { return m_UVDirty; }
    bool IsGPUDirty() const { return m_GPUDirty; }
    void SetDirty()
    {
        m_UVDirty = true;
        m_GPUDirty = true;
    }

    // The stored mesh must index only its vertices, keep its sub-meshes in
    // its buffers and carry the sprite channels; else the fault, and null
    // when it is sound.
    const char* FindMeshFault() const;
    // Leaves the mesh without sub-meshes (nothing of it is drawn).
    void DropSubMeshes();

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;
    Vector2f textureRectOffset;
    Vector2f atlasRectOffset;
    Vector4f uvTransform;
    uint32_t settingsRaw;

private:
    template<class TransferFunction>
    void TransferLegacyMesh(TransferFunction& transfer);

    SharedMeshData* m_SharedMeshData;
    SharedMeshRenderingData* m_RenderingData;
    bool m_UVDirty;
    bool m_GPUDirty;
};
