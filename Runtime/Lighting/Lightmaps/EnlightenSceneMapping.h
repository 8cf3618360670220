#pragma once
// The record tying a scene's renderers to the systems, atlases, probe sets
// and terrain chunks of the real-time GI runtime. It lives in the lightmap
// settings, which merge it on additive loads and cut a scene's part out on
// unloads; every cross-index stays valid through both. Changed on the main
// thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/Lightmaps/SceneRange.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class BaseRenderer;
class Object;

struct EnlightenRendererInformation
{
    PPtr<Object> renderer;
    // Scale x, y and offset x, y of the renderer's real-time lightmap
    // coordinates within its system.
    Vector4f dynamicLightmapSTInSystem;
    int32_t systemId;
    Hash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemInformation
{
    uint32_t rendererIndex;
    uint32_t rendererSize;
    int32_t atlasIndex;
    int32_t atlasOffsetX;
    int32_t atlasOffsetY;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize;
    Hash128 atlasHash;
    int32_t firstSystemId;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A terrain split into numChunksInX x numChunksInY chunk systems, row-major
// from firstSystemId.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId;
    int32_t numChunksInX;
    int32_t numChunksInY;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

bool operator==(const Hash128& a, const Hash128& b);

struct EnlightenRendererLookupEntry
{
    int32_t rendererInstanceID;
    // Into m_Renderers.
    int32_t index;
};

class EnlightenSceneMapping
{
public:
    EnlightenSceneMapping();

    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    // Every reading kind ends with BuildRendererLookup.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Lookups; none logs. Indices are -1 for "not found".
    const EnlightenRendererInformation* GetRendererInformation(int32_t rendererInstanceID) const;
    // Zero when the renderer is not in the lookup.
    Hash128 GetInputSystemHashForRenderer(int32_t rendererInstanceID) const;
    const EnlightenRendererInformation* GetFirstRendererOfSystem(int32_t systemIndex) const;
    int32_t GetRendererCountOfSystem(int32_t systemIndex) const;
    int32_t FindSystemIndex(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* GetSystem(const Hash128& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlasForHash(const Hash128& inputSystemHash) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    void GetProbesetHashes(dynamic_array<Hash128>& out) const;
    bool FindTerrainChunks(int32_t rendererInstanceID, int32_t& firstSystemId, int32_t* chunksInX, int32_t* chunksInY) const;
    bool GetTerrainChunkCounts(const Hash128& inputSystemHash, int32_t& chunksInX, int32_t& chunksInY) const;
    bool GetTerrainChunkScaleOffset(Vector4f& out, int32_t rendererInstanceID, const Hash128& inputSystemHash) const;
    // The stored scale-offset, converted into the renderer's own real-time
    // lightmap coordinates when it has them (and a non-zero scale).
    static Vector4f GetDynamicLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& info);

    // Maintenance by the lightmap settings.
    int32_t FindSceneRange(int32_t sceneHandle) const { return FindSceneRangeIndex(m_SceneRanges, sceneHandle); }
    void SetSingleSceneRange(int32_t sceneHandle);
    // Merges other (with at least one system) behind this mapping; false,
    // changing nothing, when the merged arrays could not hold it.
    bool AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other);
    // Packed shift of the real-time lightmap (atlas) indices.
    uint64_t RemoveScene(int32_t rangeIndex);
    void BuildRendererLookup();
    // Whether every index points into its array; a mapping read from a
    // file that fails this must not be used.
    bool IsConsistent() const;
    // Every array, range and the lookup emptied.
    void Clear();

    bool HasSystems() const { return !m_Systems.empty(); }

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<Hash128> m_Probesets;
    SceneRangeList m_SceneRanges;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    // Sorted by instance ID, one entry per ID (its first renderer).
    dynamic_array<EnlightenRendererLookupEntry> m_RendererLookup;

private:
    // The renderer that names the terrain; 0 when its first system has none.
    int32_t TerrainRendererID(const EnlightenTerrainChunksInformation& terrain) const;
    bool IsValidSystemIndex(int64_t index) const { return index >= 0 && index < int64_t(m_Systems.size()); }
};
