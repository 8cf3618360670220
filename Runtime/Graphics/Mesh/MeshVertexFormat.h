#pragma once
// Shared descriptions of vertex layouts. Every distinct layout the engine
// draws with is one MeshVertexFormat, owned by the manager for the whole run;
// meshes and other geometry hold pointers to it and ask it for the device's
// vertex declaration of a set of shader channels. Each format caches the
// declarations it built in a vector sorted by key, so a draw costs one
// halving search.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

class GfxDevice;
struct DrawBuffersRange;
struct VertexStreamSource;

class MeshVertexFormat
{
public:
    // backendDevice: declarations come from the device under the threaded
    // client instead of the current device.
    MeshVertexFormat(uint32_t id, const ChannelLayout& layout, bool backendDevice);

    uint32_t GetID() const { return m_ID; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const ChannelLayout& GetLayout() const { return m_Layout; }
    // 1 + the highest stream of a present channel (1 without channels).
    uint32_t GetStreamCount() const;
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }
    // Drops the cached declarations (their device is gone); the next request
    // asks the current device again.
    void ForgetDeclarations() { m_Declarations.clear_dealloc(); }

    // The declaration for the requested channels, with second's channels in
    // the streams after this format's when given (and taking precedence).
    // A channel present in neither format and not defaultable stays absent;
    // a missing texture coordinate reuses the last present lower one; other
    // defaultable channels read the device's default streams, the normal and
    // tangent ones from the float kind when floatNormals is set.
    // Inline: a draw's hit is one key and a halving of few declarations;
    // larger caches and misses take the halving search out of line.
    VertexDeclaration* GetVertexDeclaration(uint32_t channels, const MeshVertexFormat* second = nullptr, bool floatNormals = false)
    {
        // A second format's channels count as present (without them its
        // streams would be bound but never read); texture coordinates are
        // always kept, a missing set reusing a lower one.
        const uint32_t kept = m_ChannelMask | (second != nullptr ? second->m_ChannelMask : 0) | 0x78u;
        // Masked always: a branch on whether a channel lies outside the
        // formats cost more than reading the device's defaultable mask.
        channels &= kept | GetGraphicsCaps().supportedVertexChannels;
        const uint64_t key = uint64_t(channels) | (floatNormals ? uint64_t(1) << 24 : 0) | (second != nullptr ? uint64_t(second->m_ID) << 32 : 0);
        // A format rarely holds more than a handful: halving those in line
        // costs at most three compares and no call (an empty cache takes
        // the search out of line, as the unsigned wrap sends it there).
        const size_t size = m_Declarations.size();
        if (size - 1 < kInlineHalvedDeclarations)
        {
            const CachedDeclaration* found = HalveFewDeclarations(m_Declarations.data(), size, key);
            if (found->key == key)
                return found->declaration;
        }
        return SearchDeclaration(key, channels, second, floatNormals);
    }

private:
    enum { kInlineHalvedDeclarations = 8 };
    struct CachedDeclaration
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };

    // The halving of 1 to 8 entries, its steps fixed by the size: the step
    // of span Span splits off the last Span entries when there are more,
    // leaving at most Span entries to halve next whichever side holds the
    // key. Spans 4, 2 and 1 are each their own instance: no loop counter,
    // one compare a step. Returns the last entry whose key is not above key
    // (the first entry when none is), equal to key exactly on a hit.
    template<size_t Span = kInlineHalvedDeclarations / 2>
    static const CachedDeclaration* HalveFewDeclarations(const CachedDeclaration* first, size_t size, uint64_t key)
    {
        if (size > Span)
        {
            first = first[size - Span].key <= key ? first + (size - Span) : first;
            size = Span;
        }
        if constexpr (Span > 1)
            return HalveFewDeclarations<Span / 2>(first, size, key);
        else
            return first;
    }

    // The halving search of the whole cache; a miss builds the declaration
    // and inserts it where the search ended.
    VertexDeclaration* SearchDeclaration(uint64_t key, uint32_t channels, const MeshVertexFormat* second, bool floatNormals);
    // The miss: built, then inserted at position.
    VertexDeclaration* AddDeclaration(size_t position, uint64_t key, uint32_t channels, const MeshVertexFormat* second, bool floatNormals);
    VertexDeclaration* BuildDeclaration(uint32_t channels, const MeshVertexFormat* second, bool floatNormals) const;

    uint32_t m_ID;
    uint32_t m_ChannelMask;
    ChannelLayout m_Layout;
    dynamic_array<CachedDeclaration> m_Declarations;
    uint8_t m_BackendDevice;
};

// The channel mask of the present channels of a layout.
uint32_t GetChannelMaskOfLayout(const ChannelLayout& layout);

class MeshVertexFormatManager;
// Created at start-up ("MeshVertexFormatManager", area "Managers"); its
// formats live until shut-down, their declarations until the device that
// made them is destroyed.
MeshVertexFormatManager& GetMeshVertexFormatManager();
void RegisterMeshVertexFormatManager();

class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager();
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    // The shared format of the layout, made on first request (ids from 1).
    MeshVertexFormat* GetMeshVertexFormat(const ChannelLayout& layout);
    size_t GetFormatCount() const;
    // Every format forgets its declarations (device destroyed).
    void ForgetDeclarations();

private:
    struct Formats;
    Formats* m_Formats;
    uint32_t m_LastID;
};

// The engine's fixed layouts, each its channels interleaved in stream 0 in
// their default formats. Null until ResolveStaticMeshVertexFormats ran.
enum StaticMeshVertexFormatSlot : uint32_t
{
    kStaticFormatPositionNormalColorUV = 0,
    // Six users share the position-colour-uv layout.
    kStaticFormatPositionColorUVFirst = 1,
    kStaticFormatNormalOnly = 7,
    kStaticFormatWithUV1AndTangent = 8,
    kStaticFormatWithTangent = 9,
    kStaticMeshVertexFormatCount = 10
};
MeshVertexFormat* GetStaticMeshVertexFormat(StaticMeshVertexFormatSlot slot);
uint32_t GetStaticMeshVertexFormatMask(StaticMeshVertexFormatSlot slot);
// Once the manager exists (engine graphics start-up), in table order.
void ResolveStaticMeshVertexFormats();

// The vertex count a draw's default streams must cover: every index the
// range can reach.
uint32_t GetDefaultStreamVertexCount(const DrawBuffersRange& range);

// Appends to streams (count streamCount, room capacity) the device's default
// buffers for the requested channels that are neither available nor outside
// the device's defaultable mask: kind 1 for normal and tangent, kind 0 for
// the others, each kind at most once, sized for vertexCount.
void AddDefaultVertexStreams(GfxDevice& device, VertexStreamSource* streams, int32_t& streamCount, int32_t capacity, uint32_t vertexCount, uint32_t requested, uint32_t available);
