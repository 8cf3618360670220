/*
 * Stores the real-time GI data of the loaded scenes as flat arrays that refer to one another by
 * index, and answers lookups over them. Renderers name their system, systems name a slice of
 * renderers and an atlas, and atlases and terrains name their first system. A read or a merge ends
 * by rebuilding a sorted table from instance ID to renderer, which the renderer lookups search.
 * Merging puts another mapping's entries behind the present ones and raises their indices; removal
 * cuts a scene's slices out and lowers the indices behind them. Both rely on scene ranges lying in
 * the same order as the systems.
 */
#include "Runtime/Lighting/Lightmaps/EnlightenSceneMapping.h"
#include <algorithm>
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

// Both 64-bit halves must match; the system lookups by hash compare with this.
bool operator==(const Hash128& a, const Hash128& b)
{
    return a.u64[0] == b.u64[0] && a.u64[1] == b.u64[1];
}

// Linear scan that returns the position in the list, not the handle. If a handle is listed twice,
// the earlier range wins.
int32_t FindSceneRangeIndex(const SceneRangeList& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].sceneHandle == sceneHandle)
            return int32_t(i);
    }
    return -1;
}

template<class TransferFunction>
void EnlightenRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
    transfer.Transfer(systemId, "systemId");
    transfer.Transfer(instanceHash, "instanceHash");
}

template<class TransferFunction>
void EnlightenSystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererIndex, "rendererIndex");
    transfer.Transfer(rendererSize, "rendererSize");
    transfer.Transfer(atlasIndex, "atlasIndex");
    transfer.Transfer(atlasOffsetX, "atlasOffsetX");
    transfer.Transfer(atlasOffsetY, "atlasOffsetY");
    transfer.Transfer(inputSystemHash, "inputSystemHash");
    transfer.Transfer(radiositySystemHash, "radiositySystemHash");
}

template<class TransferFunction>
void EnlightenSystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(atlasSize, "atlasSize");
    transfer.Transfer(atlasHash, "atlasHash");
    transfer.Transfer(firstSystemId, "firstSystemId");
}

template<class TransferFunction>
void EnlightenTerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSystemId, "firstSystemId");
    transfer.Transfer(numChunksInX, "numChunksInX");
    transfer.Transfer(numChunksInY, "numChunksInY");
}

EnlightenSceneMapping::EnlightenSceneMapping()
    : m_Renderers(kMemDynamicArray)
    , m_Systems(kMemDynamicArray)
    , m_Probesets(kMemDynamicArray)
    , m_SceneRanges(kMemDynamicArray)
    , m_SystemAtlases(kMemDynamicArray)
    , m_TerrainChunks(kMemDynamicArray)
    , m_RendererLookup(kMemDynamicArray)
{
}

// Scene ranges and the renderer lookup are not transferred. Reading rebuilds the lookup but leaves
// m_SceneRanges as it was, so SetSingleSceneRange has to be called before the mapping can be
// searched or cut by scene. Nothing here checks the indices that were read; that is left to
// IsConsistent.
template<class TransferFunction>
void EnlightenSceneMapping::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Renderers, "m_Renderers");
    transfer.Transfer(m_Systems, "m_Systems");
    transfer.Transfer(m_Probesets, "m_Probesets");
    transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
    transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    if constexpr (TransferFunction::kIsReading)
        BuildRendererLookup();
}

// The body of Transfer is in this source file, so the instantiations that other sources link
// against have to be made here.
INSTANTIATE_TEMPLATE_TRANSFER(EnlightenSceneMapping)

void EnlightenSceneMapping::BuildRendererLookup()
{
    // Has to run after a change to the order, number or instance IDs of m_Renderers, because the
    // entries hold plain positions in that array.
    m_RendererLookup.clear();
    m_RendererLookup.reserve(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup.push_back(EnlightenRendererLookupEntry{ m_Renderers[i].renderer.GetInstanceID(), int32_t(i) });
    // The sort must be stable: entries were pushed in index order, so among equal IDs the lowest
    // index stays in front and is the one std::unique keeps. With IDs 100, 101, 102, 101 the
    // sorted indices are 0, 1, 3, 2, and dropping the duplicate leaves 0, 1, 2.
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
        [](const EnlightenRendererLookupEntry& a, const EnlightenRendererLookupEntry& b) { return a.rendererInstanceID < b.rendererInstanceID; });
    EnlightenRendererLookupEntry* end = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
        [](const EnlightenRendererLookupEntry& a, const EnlightenRendererLookupEntry& b) { return a.rendererInstanceID == b.rendererInstanceID; });
    m_RendererLookup.resize_uninitialized(size_t(end - m_RendererLookup.begin()));
}

// Binary search, which needs the sorted table from BuildRendererLookup. The result points into
// m_Renderers, so it must not be held across a merge, a removal or another change to that array.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererInformation(int32_t rendererInstanceID) const
{
    const EnlightenRendererLookupEntry* found = std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), rendererInstanceID,
        [](const EnlightenRendererLookupEntry& entry, int32_t id) { return entry.rendererInstanceID < id; });
    // lower_bound yields the first entry not less than the ID, which may be the end or a larger
    // ID, so equality is tested as well. The index test keeps a lookup older than a shortened
    // m_Renderers from reading past the array.
    if (found == m_RendererLookup.end() || found->rendererInstanceID != rendererInstanceID || size_t(found->index) >= m_Renderers.size())
        return nullptr;
    return &m_Renderers[size_t(found->index)];
}

Hash128 EnlightenSceneMapping::GetInputSystemHashForRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* info = GetRendererInformation(rendererInstanceID);
    // The systemId comes from stored data, so it is tested before it is used as an index; a bad
    // one gives the same empty hash as an unknown renderer.
    if (info == nullptr || !IsValidSystemIndex(info->systemId))
        return Hash128();
    return m_Systems[size_t(info->systemId)].inputSystemHash;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetFirstRendererOfSystem(int32_t systemIndex) const
{
    if (!IsValidSystemIndex(systemIndex))
        return nullptr;
    const uint32_t first = m_Systems[size_t(systemIndex)].rendererIndex;
    // A system with no renderers may have a rendererIndex equal to the array size and still pass
    // IsConsistent, so the index is tested here too.
    return first < m_Renderers.size() ? &m_Renderers[first] : nullptr;
}

int32_t EnlightenSceneMapping::GetRendererCountOfSystem(int32_t systemIndex) const
{
    return IsValidSystemIndex(systemIndex) ? int32_t(m_Systems[size_t(systemIndex)].rendererSize) : 0;
}

// Linear in the number of systems; with equal hashes the lowest index is returned.
int32_t EnlightenSceneMapping::FindSystemIndex(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return int32_t(i);
    }
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::GetSystem(const Hash128& inputSystemHash) const
{
    const int32_t index = FindSystemIndex(inputSystemHash);
    return index < 0 ? nullptr : &m_Systems[size_t(index)];
}

// Takes null so that the result of GetSystem can be passed straight in, as GetSystemAtlasForHash
// does. An unknown hash then comes out as a null atlas.
const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation* system) const
{
    if (system == nullptr || system->atlasIndex < 0 || size_t(system->atlasIndex) >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[size_t(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlasForHash(const Hash128& inputSystemHash) const
{
    return GetSystemAtlas(GetSystem(inputSystemHash));
}

void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    // The elements may start uninitialized because the loop writes every one. Entry i belongs to
    // system i.
    out.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = m_Systems[i].radiositySystemHash;
}

void EnlightenSceneMapping::GetProbesetHashes(dynamic_array<Hash128>& out) const
{
    out = m_Probesets;
}

// A terrain entry stores no renderer of its own. It is identified through the first renderer of
// its first chunk system, so the order of renderers within that system matters.
int32_t EnlightenSceneMapping::TerrainRendererID(const EnlightenTerrainChunksInformation& terrain) const
{
    const EnlightenRendererInformation* first = GetFirstRendererOfSystem(terrain.firstSystemId);
    return first != nullptr ? first->renderer.GetInstanceID() : 0;
}

// Returns the first terrain named by this renderer. The outputs are written on a match and
// otherwise keep the caller's values; either count pointer may be null.
bool EnlightenSceneMapping::FindTerrainChunks(int32_t rendererInstanceID, int32_t& firstSystemId, int32_t* chunksInX, int32_t* chunksInY) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (TerrainRendererID(terrain) != rendererInstanceID)
            continue;
        firstSystemId = terrain.firstSystemId;
        if (chunksInX != nullptr)
            *chunksInX = terrain.numChunksInX;
        if (chunksInY != nullptr)
            *chunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkCounts(const Hash128& inputSystemHash, int32_t& chunksInX, int32_t& chunksInY) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // Compares the terrain's first chunk system alone, so the hash of a later chunk of the
        // same terrain gives false.
        if (!IsValidSystemIndex(terrain.firstSystemId) || !(m_Systems[size_t(terrain.firstSystemId)].inputSystemHash == inputSystemHash))
            continue;
        chunksInX = terrain.numChunksInX;
        chunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

// Finds which chunk of the renderer's terrain has the given input hash and returns the part of the
// terrain it covers, as scale in x, y and offset in z, w. out is untouched when nothing matches.
bool EnlightenSceneMapping::GetTerrainChunkScaleOffset(Vector4f& out, int32_t rendererInstanceID, const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // Counts below 1 are skipped first, since they are divisors further down.
        if (terrain.numChunksInX < 1 || terrain.numChunksInY < 1 || TerrainRendererID(terrain) != rendererInstanceID)
            continue;
        // Multiplied in 64 bits because two large 32-bit counts could overflow. The loop also ends
        // where the systems do, so a count that is too large cannot index past them.
        const int64_t chunks = int64_t(terrain.numChunksInX) * terrain.numChunksInY;
        for (int64_t j = 0; j < chunks && IsValidSystemIndex(terrain.firstSystemId + j); ++j)
        {
            if (!(m_Systems[size_t(terrain.firstSystemId + j)].inputSystemHash == inputSystemHash))
                continue;
            const float nx = float(terrain.numChunksInX);
            const float ny = float(terrain.numChunksInY);
            // j runs row by row, so the remainder is the column and the quotient the row. In a 4 x
            // 3 terrain, j = 6 is column 2, row 1: scale (1/4, 1/3), offset (2/4, 1/3).
            out = Vector4f(1.0f / nx, 1.0f / ny, float(j % terrain.numChunksInX) / nx, float(j / terrain.numChunksInX) / ny);
            return true;
        }
    }
    return false;
}

// The stored transform applies to the renderer's source coordinates. If the renderer has its own
// scale-offset, the result is stored-after-inverse-of-own, so applying own and then the result
// gives the stored transform again. For x with stored scale 0.5, offset 0.1 and own scale 2,
// offset 0.5, the result is scale 0.25 and offset 0.1 - 0.5 * 0.5 / 2 = -0.025.
Vector4f EnlightenSceneMapping::GetDynamicLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& info)
{
    const Vector4f& st = info.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetReservedQueryValue() == 0)
        return st;
    const Vector4f& own = renderer->GetPackedData().dynamicLightmapScaleOffset;
    // A zero scale has no inverse; the stored values are the better answer.
    if (own.x == 0.0f || own.y == 0.0f)
        return st;
    return Vector4f(st.x / own.x, st.y / own.y, st.z - st.x * own.z / own.x, st.w - st.y * own.w / own.y);
}

void EnlightenSceneMapping::SetSingleSceneRange(int32_t sceneHandle)
{
    // Earlier ranges are dropped and one range covers all systems. Without systems no range is
    // made, and FindSceneRange then gives -1 for this scene.
    m_SceneRanges.clear();
    if (!m_Systems.empty())
        m_SceneRanges.push_back(MakeSceneRange(sceneHandle, 0, int32_t(m_Systems.size())));
}

// Copies the other mapping's entries to the end and rebases them. Its probe set hashes are not
// taken over; m_Probesets stays as it was.
bool EnlightenSceneMapping::AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other)
{
    // The sizes before the merge are the amounts by which the new entries' indices rise, so they
    // must be taken before anything is appended.
    const size_t R = m_Renderers.size();
    const size_t S = m_Systems.size();
    const size_t A = m_SystemAtlases.size();
    const size_t T = m_TerrainChunks.size();
    // Every merged index must still fit its 32-bit field.
    const size_t limit = 0x7FFFFFFF;
    if (R + other.m_Renderers.size() > limit || S + other.m_Systems.size() > limit || A + other.m_SystemAtlases.size() > limit)
        return false;
    // The new range starts at the old system count, which keeps the ranges in system order;
    // RemoveScene depends on that when it shifts those behind.
    m_SceneRanges.push_back(MakeSceneRange(sceneHandle, int32_t(S), int32_t(other.m_Systems.size())));
    AppendElements(m_Renderers, other.m_Renderers);
    AppendElements(m_Systems, other.m_Systems);
    AppendElements(m_SystemAtlases, other.m_SystemAtlases);
    AppendElements(m_TerrainChunks, other.m_TerrainChunks);
    // From here the loops touch the appended entries alone, since the older indices are still
    // right. With 5 systems present, a new renderer's systemId 1 becomes 6.
    for (size_t i = R; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += int32_t(S);
    for (size_t i = S; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += uint32_t(R);
        m_Systems[i].atlasIndex += int32_t(A);
    }
    for (size_t i = A; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += int32_t(S);
    for (size_t i = T; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += int32_t(S);
    // Last, because the lookup is built from the complete renderer array.
    BuildRendererLookup();
    return true;
}

// Cuts out the systems of one range together with their renderers, atlases and terrains. This
// assumes that a scene's entries lie together in each array, as AppendScene leaves them.
// rangeIndex is a position from FindSceneRange, not a scene handle.
uint64_t EnlightenSceneMapping::RemoveScene(int32_t rangeIndex)
{
    if (rangeIndex < 0 || size_t(rangeIndex) >= m_SceneRanges.size())
        return kNoIndexShift;
    // Copied, and lastRange worked out now, because the entry is erased before the end.
    const SceneRange range = m_SceneRanges[size_t(rangeIndex)];
    const bool lastRange = size_t(rangeIndex) + 1 == m_SceneRanges.size();
    const size_t s = size_t(std::max(range.firstIndex, 0));
    // Limits the count to the systems that exist from s on: a range of 3 starting at 5 in an array
    // of 6 gives n = 1. A start past the end gives 0, and then just the range entry is dropped.
    const size_t n = std::min(size_t(std::max(range.count, 0)), m_Systems.size() - std::min(s, m_Systems.size()));
    if (n == 0)
    {
        EraseElements(m_SceneRanges, size_t(rangeIndex), 1);
        return kNoIndexShift;
    }

    // The slices, clamped to their arrays.
    const EnlightenSystemInformation& lastSystem = m_Systems[s + n - 1];
    // The renderers run from the first system's rendererIndex to the end of the last system's
    // slice. Limiting the start to the array size also keeps the clamp below valid, as its lower
    // bound must not exceed its upper one.
    const size_t rendererFirst = std::min(size_t(m_Systems[s].rendererIndex), m_Renderers.size());
    const size_t rendererEnd = std::clamp(size_t(lastSystem.rendererIndex) + lastSystem.rendererSize, rendererFirst, m_Renderers.size());
    const size_t g = rendererEnd - rendererFirst;
    // Systems need not use atlases in ascending order, so the lowest and highest index are
    // searched for. Starting the minimum at the array size keeps atlasFirst within the clamp's
    // upper bound.
    int64_t atlasFirst = int64_t(m_SystemAtlases.size());
    int64_t atlasLast = 0;
    for (size_t i = s; i < s + n; ++i)
    {
        atlasFirst = std::min(atlasFirst, int64_t(m_Systems[i].atlasIndex));
        atlasLast = std::max(atlasLast, int64_t(m_Systems[i].atlasIndex));
    }
    atlasFirst = std::max<int64_t>(atlasFirst, 0);
    const int64_t atlasEnd = std::clamp<int64_t>(atlasLast + 1, atlasFirst, int64_t(m_SystemAtlases.size()));
    const size_t a = size_t(atlasEnd - atlasFirst);

    // Erasing begins once all the bounds are known, since they are read from m_Systems and
    // lastSystem refers into it.
    EraseElements(m_Renderers, rendererFirst, g);
    EraseElements(m_Systems, s, n);
    EraseElements(m_SceneRanges, size_t(rangeIndex), 1);
    EraseElements(m_SystemAtlases, size_t(atlasFirst), a);

    // What now lies from rendererFirst on belongs to later scenes, whose systems moved down by n.
    // The loops below do the same for the other arrays, starting where each cut was made.
    for (size_t i = rendererFirst; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= int32_t(n);
    for (size_t i = s; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= uint32_t(g);
        m_Systems[i].atlasIndex -= int32_t(a);
    }
    for (size_t i = size_t(rangeIndex); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstIndex -= int32_t(n);
    for (size_t i = size_t(atlasFirst); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= int32_t(n);

    // Compacts the terrains in place: kept never passes i, so no unread entry is overwritten.
    // Those starting in the removed systems are dropped and those behind move down. With s = 5 and
    // n = 3, a start of 6 goes and a start of 8 becomes 5.
    size_t kept = 0;
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
    {
        EnlightenTerrainChunksInformation terrain = m_TerrainChunks[i];
        const uint32_t first = uint32_t(terrain.firstSystemId);
        if (first >= s && first < s + n)
            continue;
        if (first >= s + n)
            terrain.firstSystemId -= int32_t(n);
        m_TerrainChunks[kept++] = terrain;
    }
    m_TerrainChunks.resize_uninitialized(kept);

    BuildRendererLookup();
    // Tells the caller how to renumber atlas indices it holds: those from atlasEnd on, in the old
    // numbering, drop by a. Removing atlases 5 to 7 gives first 8 and amount -3, so 8 becomes 5.
    // Behind the last range there is nothing to renumber.
    return lastRange ? kNoIndexShift : PackIndexShift(uint32_t(atlasEnd), -int32_t(a));
}

// Tests renderers, systems, atlases and terrains; scene ranges and the lookup are not looked at.
// An empty mapping passes.
bool EnlightenSceneMapping::IsConsistent() const
{
    const int64_t rendererCount = int64_t(m_Renderers.size());
    const int64_t atlasCount = int64_t(m_SystemAtlases.size());
    for (const EnlightenRendererInformation& renderer : m_Renderers)
    {
        if (!IsValidSystemIndex(renderer.systemId))
            return false;
    }
    for (const EnlightenSystemInformation& system : m_Systems)
    {
        // The sum is formed in 64 bits so that a huge rendererSize cannot wrap round to a small,
        // acceptable end. An end equal to the count is allowed.
        if (int64_t(system.rendererIndex) + int64_t(system.rendererSize) > rendererCount || system.atlasIndex < 0 || system.atlasIndex >= atlasCount)
            return false;
    }
    for (const EnlightenSystemAtlasInformation& atlas : m_SystemAtlases)
    {
        if (!IsValidSystemIndex(atlas.firstSystemId))
            return false;
    }
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // All chunks must fit, not just the first: start 1 with 2 x 2 chunks needs systems 1 to 4,
        // so at least 5 systems.
        if (terrain.numChunksInX < 1 || terrain.numChunksInY < 1 || !IsValidSystemIndex(terrain.firstSystemId)
            || terrain.firstSystemId + int64_t(terrain.numChunksInX) * terrain.numChunksInY > int64_t(m_Systems.size()))
            return false;
    }
    return true;
}

// The lookup is emptied along with the renderers it indexes, so later searches find nothing
// instead of old positions.
void EnlightenSceneMapping::Clear()
{
    m_Renderers.clear();
    m_Systems.clear();
    m_Probesets.clear();
    m_SceneRanges.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererLookup.clear();
}
