#pragma once
// CustomRenderTexture: a render texture whose contents a material computes.
// It is initialised once (from a material, a texture or a colour), then
// updated by drawing its material into update zones, at most 16 zones a
// draw. A second buffer keeps the previous contents for materials that read
// them. Not a loadable class: code makes it, and it joins the manager's
// lists when awoken and leaves them when destroyed.
#include <set>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Material;

// One configured update zone.
struct CustomRenderTextureZone
{
    float centerX, centerY, centerZ;
    float sizeX, sizeY, sizeZ;
    float rotation;
    // -1: the texture's shader pass.
    int32_t pass;
    int32_t swapBuffers;
};

// One draw: consecutive zones of one pass, at most 16.
struct CustomRenderTexturePassGroup
{
    int32_t pass;
    int32_t zoneCount;
    bool swapBuffers;
};

enum : int32_t
{
    kCustomRenderTextureRealtime = 1,
    kCustomRenderTextureInitFromMaterial = 1,
    kCustomRenderTexturePixelSpace = 1,
    kCustomRenderTextureZonesPerDraw = 16
};

class CustomRenderTexture : public RenderTexture
{
public:
    CustomRenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~CustomRenderTexture() override;

    // The render texture's awakening, then the manager's lists.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Out of the manager's lists; the second buffer is destroyed.
    void CleanupBeforeDestroy() override;

    // The frame's bookkeeping: time, creation, drawn zones, the second
    // buffer, and an update queued when a material changed.
    void Tick(float seconds);
    // The drawn zones and pass groups from the configured zones.
    void RebuildZones();
    // The second buffer matches this texture (destroyed and made again when
    // it does not) or is destroyed when not double-buffered.
    void UpdateSecondBuffer();
    // The material hashes now, and the custom render textures read through
    // the initialisation texture and both materials' textures.
    void RecordDependencies();

    // The materials and texture the references resolve to, or null.
    Material* GetMaterial() const;
    Material* GetInitMaterial() const;
    Texture* GetInitTexture() const;
    RenderTexture* GetSecondBuffer() const { return m_SecondBuffer; }
    // Slices of the whole texture: 6 faces, the volume depth (none below 1)
    // or 1.
    int32_t GetSliceCount() const;

    PPtr<Material> m_Material;
    int32_t m_ShaderPass = 0;
    uint32_t m_MaterialHash = 0;
    int32_t m_InitSource = 0;
    PPtr<Material> m_InitMaterial;
    uint32_t m_InitMaterialHash = 0;
    int32_t m_InitMode = 0;
    ColorRGBAf m_InitColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    PPtr<Texture> m_InitTexture;
    int32_t m_UpdateMode = 0;
    float m_UpdatePeriod = 0.0f;
    float m_TimeSinceUpdate = 0.0f;
    int32_t m_UpdateZoneSpace = 0;
    dynamic_array<CustomRenderTexturePassGroup> m_PassGroups;
    dynamic_array<CustomRenderTextureZone> m_UpdateZones;
    dynamic_array<Vector4f> m_ZoneCenters;
    dynamic_array<Vector4f> m_ZoneSizesAndRotations;
    dynamic_array<uint32_t> m_ZonePrimitiveIDs;
    bool m_ZonesDirty = true;
    uint32_t m_CubemapFaceMask = 0x3F;
    bool m_DoubleBuffered = false;
    bool m_WrapUpdateZones = false;
    std::set<int32_t> m_Dependencies;
    std::set<int32_t> m_Dependents;

private:
    void AddZone(const Vector4f& center, const Vector4f& sizeAndRotation, uint32_t primitiveID, int32_t pass, bool swapBuffers);
    void AddWrappedZones(const Vector4f& center, const Vector4f& sizeAndRotation, uint32_t primitiveID, int32_t pass, bool swapBuffers);
    bool SecondBufferMatches() const;
    void DropSecondBuffer();

    RenderTexture* m_SecondBuffer = nullptr;
};
