/*
 * Merges vertices that share a position, and skin where there is any, by chaining the kept
 * vertices in hash buckets and compacting the arrays in place. Both public functions run the same
 * pass, Weld, which fills the remap first and only then shrinks the positions and rewrites the
 * indices through it. The skin array is shrunk by its own caller, since Weld sees just a pointer
 * to the records.
 */
#include "Runtime/Player/Utilities/VertexWelding.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    // The hash reads bit patterns: -0 would land in another bucket than the
    // +0 it compares equal to.
    uint32_t HashBits(float value)
    {
        if (value == 0.0f)
            value = 0.0f;
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    uint32_t Bucket(const Vector3f& position, uint32_t mask)
    {
        const uint32_t key = (HashBits(position.x) + 11u * HashBits(position.y) - 17u * HashBits(position.z)) & 0x7FFFFFFFu;
        return (key ^ (key >> 12) ^ (key >> 22)) & mask;
    }

    // Records that pass need not be identical: the kept vertex's weights then stand for the merged
    // one's.
    bool SameSkin(const BoneWeights4& a, const BoneWeights4& b)
    {
        for (int i = 0; i < 4; ++i)
            if (std::fabs(a.weight[i] - b.weight[i]) > 1e-6f || a.boneIndex[i] != b.boneIndex[i])
                return false;
        return true;
    }

    bool Weld(dynamic_array<Vector3f>& positions, BoneWeights4* skin, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
    {
        const size_t count = positions.size();
        // The remap holds 16-bit vertex numbers.
        if (count > 0x10000)
            return false;
        size_t buckets = 1;
        // Rounds up to a power of two so the mask can replace a modulo: 5 vertices give 8 buckets
        // and mask 7.
        while (buckets < count)
            buckets <<= 1;
        const uint32_t mask = uint32_t(buckets - 1);
        // One block holds the bucket heads and, after them, one link per vertex, so freeing heads
        // releases both.
        int32_t* heads = static_cast<int32_t*>(MallocWithLabel((buckets + count) * sizeof(int32_t), alignof(int32_t), kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        int32_t* links = heads + buckets;
        for (size_t i = 0; i < buckets; ++i)
            heads[i] = -1;
        remap.resize_uninitialized(count, true);

        size_t kept = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f position = positions[i];
            const uint32_t bucket = Bucket(position, mask);
            int32_t match = heads[bucket];
            while (match != -1)
            {
                const Vector3f& other = positions[size_t(match)];
                if (other.x == position.x && other.y == position.y && other.z == position.z && (skin == nullptr || SameSkin(skin[match], skin[i])))
                    break;
                match = links[match];
            }
            if (match != -1)
            {
                remap[i] = uint16_t(match);
                continue;
            }
            remap[i] = uint16_t(kept);
            // kept never exceeds i, so this writes only over entries already read. Positions A, B,
            // A, C give remap 0, 1, 0, 2 and leave A, B, C.
            positions[kept] = position;
            if (skin != nullptr)
                skin[kept] = skin[i];
            links[kept] = heads[bucket];
            heads[bucket] = int32_t(kept);
            ++kept;
        }
        FreeWithLabel(heads, kMemTempAlloc);
        if (kept == count)
            return false;
        positions.resize_uninitialized(kept, true);
        // An index beyond the old vertex count has no remap entry and stays unchanged.
        for (uint16_t& index : indices)
            if (index < count)
                index = remap[index];
        return true;
    }
}

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    return Weld(positions, nullptr, indices, remap);
}

bool WeldVerticesWithSkin(dynamic_array<Vector3f>& positions, dynamic_array<BoneWeights4>& skin, dynamic_array<uint16_t>& indices,
    dynamic_array<uint16_t>& remap)
{
    const bool hasSkin = !skin.empty();
    if (hasSkin && skin.size() != positions.size())
        return false;
    const bool welded = Weld(positions, hasSkin ? skin.data() : nullptr, indices, remap);
    // Weld has already set the new position count, which the skin must match.
    if (welded && hasSkin)
        skin.resize_uninitialized(positions.size(), true);
    return welded;
}
