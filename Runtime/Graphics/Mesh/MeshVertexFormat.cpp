/*
 * Maps each distinct vertex layout to one shared format and finds that format's device declaration
 * for a set of channels. A request searches the format's sorted cache; a miss merges the format's
 * channels with an optional second format's and the device's default streams, then inserts the
 * result in key order. Stream numbers are what declarations and draws must agree on: the format's
 * own streams first, then the second's, then the defaults. The manager has to be registered before
 * the fixed layouts are resolved, and a hook clears cached declarations while the formats stay.
 */
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr uint32_t kNormalTangentMask = (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);

// Relies on the four texture coordinate channels being consecutive.
bool IsMeshFormatTexCoord(int32_t channel)
{
    return channel >= kVertexChannelTexCoord0 && channel <= kVertexChannelTexCoord3;
}

// Where a defaultable channel reads the device's default buffers: the 8-byte
// kinds hold colour at 0 and other channels at 4, or packed normal at 0 and
// tangent at 4; the float kind holds the normal at 0 and the tangent at 12.
ChannelInfo MeshFormatDefaultChannel(int32_t channel, uint8_t stream, bool floatNormals)
{
    // With float normals a tangent gives offset 12 and four floats, right behind the three floats
    // of the normal; without them it gives offset 4 and four bytes.
    const bool normalOrTangent = channel == kVertexChannelNormal || channel == kVertexChannelTangent;
    uint8_t offset = 4;
    if (channel == kVertexChannelNormal || channel == kVertexChannelColor)
        offset = 0;
    else if (channel == kVertexChannelTangent)
        offset = floatNormals ? 12 : 4;
    const uint8_t format = normalOrTangent && floatNormals ? kChannelFormatFloat32 : kChannelFormatUNorm8;
    const uint8_t dimension = channel == kVertexChannelNormal && floatNormals ? 3 : 4;
    return ChannelInfo{ stream, offset, format, dimension };
}

constinit LazyStaticPointer<MeshVertexFormatManager> s_MeshVertexFormatManager(kMemGeometry, 16);

struct StaticMeshVertexFormatEntry
{
    uint32_t mask;
    MeshVertexFormat* format;
};

// Indexed by StaticMeshVertexFormatSlot, so the order must follow that enum. A mask has one bit
// per channel: 13 is bits 0, 2 and 3, and 159 is 143 plus bit 4.
StaticMeshVertexFormatEntry s_StaticMeshVertexFormats[kStaticMeshVertexFormatCount] = {
    { 15, nullptr }, { 13, nullptr }, { 13, nullptr }, { 13, nullptr }, { 13, nullptr },
    { 13, nullptr }, { 13, nullptr }, { 2, nullptr }, { 159, nullptr }, { 143, nullptr },
};
}

// Bit n stands for channel n: a layout with just channels 0 and 3 gives 0x9.
uint32_t GetChannelMaskOfLayout(const ChannelLayout& layout)
{
    uint32_t mask = 0;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        if (layout.channels[channel].IsValid())
            mask |= 1u << channel;
    return mask;
}

// The mask is worked out once, since the layout never changes afterwards and each declaration
// request reads it.
MeshVertexFormat::MeshVertexFormat(uint32_t id, const ChannelLayout& layout, bool backendDevice)
    : m_ID(id)
    , m_ChannelMask(GetChannelMaskOfLayout(layout))
    , m_Layout(layout)
    , m_Declarations(kMemGeometry)
    , m_BackendDevice(backendDevice ? 1 : 0)
{
}

// Gaps count too: a layout whose sole channel sits in stream 2 gives 3, so streams placed after it
// never collide with its own.
uint32_t MeshVertexFormat::GetStreamCount() const
{
    uint32_t count = 1;
    for (const ChannelInfo& info : m_Layout.channels)
        if (info.IsValid() && uint32_t(info.stream) + 1 > count)
            count = uint32_t(info.stream) + 1;
    return count;
}

VertexDeclaration* MeshVertexFormat::SearchDeclaration(uint64_t key, uint32_t channels, const MeshVertexFormat* second, bool floatNormals)
{
    const CachedDeclaration* first = m_Declarations.data();
    size_t size = m_Declarations.size();
    if (size == 0)
        return AddDeclaration(0, key, channels, second, floatNormals);
    // Halving a fixed number of times for a size, so the loop's branch
    // never depends on the keys.
    while (size > 1)
    {
        const size_t half = size / 2;
        // Moves right on equality, so first ends on the last entry not above key, or on the first
        // entry when there is none. Five entries shrink to 3, 2 and 1.
        first = first[half].key <= key ? first + half : first;
        size -= half;
    }
    if (first->key == key)
        return first->declaration;
    // With keys 10, 20, 30 a search for 25 ends on 20 and inserts at 2; a search for 5 ends on 10
    // and inserts at 0.
    const size_t position = size_t(first - m_Declarations.data()) + (first->key < key ? 1 : 0);
    return AddDeclaration(position, key, channels, second, floatNormals);
}

VertexDeclaration* MeshVertexFormat::AddDeclaration(size_t position, uint64_t key, uint32_t channels, const MeshVertexFormat* second, bool floatNormals)
{
    VertexDeclaration* declaration = BuildDeclaration(channels, second, floatNormals);
    const size_t count = m_Declarations.size();
    m_Declarations.resize_uninitialized(count + 1);
    // If the cache could not grow, the declaration is still returned but not remembered, so the
    // next request builds it again.
    if (m_Declarations.size() != count + 1)
        return declaration;
    // The ranges overlap, hence memmove. Entries from position on shift up by one, keeping the
    // keys sorted as both searches require.
    std::memmove(m_Declarations.data() + position + 1, m_Declarations.data() + position, (count - position) * sizeof(CachedDeclaration));
    m_Declarations[position] = CachedDeclaration{ key, declaration };
    return declaration;
}

VertexDeclaration* MeshVertexFormat::BuildDeclaration(uint32_t channels, const MeshVertexFormat* second, bool floatNormals) const
{
    uint32_t baseStreams = GetStreamCount();
    ChannelLayout secondLayout = {};
    if (second != nullptr)
    {
        secondLayout = second->m_Layout;
        // Works on a copy, so the second format itself keeps its stream numbers. Behind a
        // one-stream format, its stream 0 becomes 1 and the defaults start at 2.
        for (ChannelInfo& info : secondLayout.channels)
            if (info.IsValid())
                info.stream = uint8_t(info.stream + baseStreams);
        baseStreams += second->GetStreamCount();
    }

    const uint32_t defaultable = GetGraphicsCaps().supportedVertexChannels;
    ChannelLayout result = {};
    // Slot 0: colour-like defaults; 1 packed, 2 float normals and tangents.
    int32_t slotStreams[3] = { -1, -1, -1 };
    uint32_t nextStream = baseStreams;
    const ChannelInfo* lastTexCoord = nullptr;
    // Stops once the channel's bit exceeds the mask: for 0x13 the loop ends after channel 4.
    for (int32_t channel = 0; channel < kVertexChannelCount && (1u << channel) <= channels; ++channel)
    {
        const ChannelInfo& source = second != nullptr && secondLayout.channels[channel].IsValid() ? secondLayout.channels[channel] : m_Layout.channels[channel];
        const bool requested = (channels & (1u << channel)) != 0;
        if (requested && source.IsValid())
            result.channels[channel] = source;
        else if (requested && IsMeshFormatTexCoord(channel) && lastTexCoord != nullptr)
            result.channels[channel] = *lastTexCoord;
        else if (requested && (defaultable & (1u << channel)) != 0)
        {
            // A default stream gets its number when a channel first needs it, so a normal and a
            // tangent share one. AddDefaultVertexStreams walks the channels in the same ascending
            // order, which keeps its appended buffers in step with these numbers.
            const int32_t slot = (kNormalTangentMask & (1u << channel)) != 0 ? (floatNormals ? 2 : 1) : 0;
            if (slotStreams[slot] < 0)
                slotStreams[slot] = int32_t(nextStream++);
            result.channels[channel] = MeshFormatDefaultChannel(channel, uint8_t(slotStreams[slot]), floatNormals);
        }
        // Recorded even when the channel was not requested, so a present lower set can stand in
        // for a missing higher one.
        if (IsMeshFormatTexCoord(channel) && source.IsValid())
            lastTexCoord = &source;
    }

    GfxDevice* device = m_BackendDevice != 0 ? GetBackendGfxDeviceUnchecked() : GetGfxDeviceUnchecked();
    if (device == nullptr)
        return nullptr;
    VertexChannelLayout deviceLayout;
    static_assert(sizeof(deviceLayout) == sizeof(result), "mesh and device layouts are the same 32 bytes");
    // The two layout types are distinct but hold the same bytes; a change to the fields of one
    // must be made in the other, as the assert checks the size alone.
    std::memcpy(&deviceLayout, &result, sizeof(deviceLayout));
    return device->GetVertexDeclaration(deviceLayout);
}

struct MeshVertexFormatManager::Formats
{
    struct LayoutLess
    {
        bool operator()(const ChannelLayout& a, const ChannelLayout& b) const { return ChannelLayoutLess(a, b); }
    };
    // A map keeps its entries at fixed addresses when others are added. Meshes and the static
    // table hold pointers to these formats, so a container that moves its elements would not do.
    std::map<ChannelLayout, MeshVertexFormat, LayoutLess, stl_allocator<std::pair<const ChannelLayout, MeshVertexFormat>, kMemGeometry> > map;
};

MeshVertexFormatManager::MeshVertexFormatManager()
    : m_Formats(NewWithLabel<Formats>(kMemGeometry))
    , m_LastID(0)
{
}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    DeleteWithLabel(m_Formats, kMemGeometry);
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const ChannelLayout& layout)
{
    if (m_Formats == nullptr)
        return nullptr;
    auto found = m_Formats->map.find(layout);
    if (found != m_Formats->map.end())
        return &found->second;
    // Ids start at 1 because a declaration key keeps the second format's id in its upper 32 bits,
    // where 0 means no second format.
    const uint32_t id = ++m_LastID;
    return &m_Formats->map.emplace(layout, MeshVertexFormat(id, layout, false)).first->second;
}

// The formats and their ids stay, so pointers held elsewhere remain valid and keys keep their
// meaning.
void MeshVertexFormatManager::ForgetDeclarations()
{
    if (m_Formats == nullptr)
        return;
    for (auto& entry : m_Formats->map)
        entry.second.ForgetDeclarations();
}

size_t MeshVertexFormatManager::GetFormatCount() const
{
    return m_Formats != nullptr ? m_Formats->map.size() : 0;
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    return *s_MeshVertexFormatManager;
}

void RegisterMeshVertexFormatManager()
{
    s_MeshVertexFormatManager.Register("MeshVertexFormatManager", "Managers", true, 0);
    GetGfxDeviceHooks().releaseVertexDeclarations = [] {
        // The hook can run while no manager exists; it then has nothing to forget.
        if (s_MeshVertexFormatManager.IsCreated())
            s_MeshVertexFormatManager->ForgetDeclarations();
    };
    // The device's dynamic vertex buffer draws with the same default streams.
    GetGfxDeviceHooks().addDefaultVertexStreams = &AddDefaultVertexStreams;
}

MeshVertexFormat* GetStaticMeshVertexFormat(StaticMeshVertexFormatSlot slot)
{
    return slot < kStaticMeshVertexFormatCount ? s_StaticMeshVertexFormats[slot].format : nullptr;
}

uint32_t GetStaticMeshVertexFormatMask(StaticMeshVertexFormatSlot slot)
{
    return slot < kStaticMeshVertexFormatCount ? s_StaticMeshVertexFormats[slot].mask : 0;
}

// Equal masks build equal layouts, so slots 1 to 6 end up with the same pointer.
void ResolveStaticMeshVertexFormats()
{
    for (StaticMeshVertexFormatEntry& entry : s_StaticMeshVertexFormats)
    {
        ChannelLayout layout = {};
        BuildInterleavedChannelLayout(entry.mask, kDefaultChannelFormats, layout);
        entry.format = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
    }
}

uint32_t GetDefaultStreamVertexCount(const DrawBuffersRange& range)
{
    // Added in 64 bits so the sum cannot wrap: 10 + 20 + 5 gives 35, while a negative base vertex
    // that takes the sum below zero gives 0.
    const int64_t count = int64_t(range.firstVertex) + int64_t(range.vertexCount) + int64_t(range.baseVertex);
    return count <= 0 ? 0 : count >= int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(count);
}

void AddDefaultVertexStreams(GfxDevice& device, VertexStreamSource* streams, int32_t& streamCount, int32_t capacity, uint32_t vertexCount, uint32_t requested, uint32_t available)
{
    // Requesting 0x13 with 0x11 available leaves 0x02, the normal, if the device can default it.
    const uint32_t missing = requested & ~available & GetGraphicsCaps().supportedVertexChannels;
    bool appended[2] = { false, false };
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((missing & (1u << channel)) == 0)
            continue;
        const int32_t kind = (kNormalTangentMask & (1u << channel)) != 0 ? 1 : 0;
        // Once the array is full the remaining kinds are skipped without a report.
        if (appended[kind] || streamCount >= capacity)
            continue;
        int32_t stride = 0;
        GfxBuffer* buffer = GetDefaultVertexBuffer(device, kind, int32_t(vertexCount), &stride);
        streams[streamCount++] = VertexStreamSource{ buffer, uint32_t(stride) };
        appended[kind] = true;
    }
}
