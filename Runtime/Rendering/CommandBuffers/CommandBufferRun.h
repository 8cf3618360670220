#pragma once
// What the executor's record handlers share: the state of one execution and
// typed reads of a checked record's fields.
#include <cstdint>
#include <cstring>
#include "Runtime/Rendering/CommandBuffers/CommandBufferRecords.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTargets.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/PageAllocator.h"

class GfxDevice;
class Material;
class Mesh;
class RenderNodeQueue;
class RenderTexture;
class RenderingCommandBuffer;
struct ShaderPassContext;

// A render texture whose shadow sampling a record changed, with the filter
// mode it had.
struct CommandBufferSampledShadowMap
{
    RenderTexture* texture;
    int32_t filterMode;
};

// The mesh and material the last DrawMesh record resolved from its IDs, and
// the object destruction count read before it resolved them. A buffer
// usually draws one mesh with one material many times, and each resolve is
// an instance-ID map probe and a type check. An ID stays mapped to its
// object until the object is destroyed, and maps to another object (a file
// object loaded again gets its old ID back) only after that destruction,
// which moves the count. So while the count has not moved the same IDs still
// resolve to these pointers; whatever a record runs that destroys objects (a
// plugin event, a log handler) moves it. Only a pair that resolved to two objects is kept, as a
// missing one may be loaded or made later.
struct CommandMeshObjects
{
    int32_t meshID;
    int32_t materialID;
    Mesh* mesh;
    Material* material;
    uint64_t destructions;
};

// What one execution learnt while its records ran.
struct CommandBufferRun
{
    RenderingCommandBuffer& buffer;
    GfxDevice& device;
    ShaderPassContext& context;
    // The render's nodes; null when the caller passed none (the draws that
    // take a node then draw nothing).
    RenderNodeQueue* queue;
    // The first node this execution added, and how many records took one.
    int32_t firstNode;
    uint32_t nodesTaken;
    // Node data of the mesh draws, from the queue's pages.
    PageAllocationCursor cursor;
    bool targetsChanged;
    dynamic_array<CommandBufferSampledShadowMap> sampledShadowMaps;
    CommandMeshObjects lastMeshObjects;
};

// Typed reads of a checked record's fields.
class CommandRecordReader
{
public:
    CommandRecordReader(const uint8_t* stream, const CommandRecord& record) : m_Stream(stream), m_Record(record) {}

    template<class T>
    T Get(size_t at) const
    {
        T value;
        std::memcpy(&value, m_Stream + m_Record.offset + at, sizeof(T));
        return value;
    }
    int32_t Int(size_t at) const { return Get<int32_t>(at); }
    int32_t Short(size_t at) const { return Get<int16_t>(at); }
    float Float(size_t at) const { return Get<float>(at); }
    Vector4f Vector(size_t at) const { return Vector4f(Float(at), Float(at + 4), Float(at + 8), Float(at + 12)); }
    Matrix4x4f Matrix(size_t at) const
    {
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, m_Stream + m_Record.offset + at, 64);
        return matrix;
    }
    const void* Bytes(size_t at) const { return m_Stream + m_Record.offset + at; }
    RenderTargetRef Target(size_t at) const { return RenderTargetRef{ Int(at), Int(at + 4), Int(at + 8) }; }
    // Fields of kinds 10 and 30-32, from their 8-aligned values.
    template<class T>
    T GetValue(size_t at) const
    {
        T value;
        std::memcpy(&value, m_Stream + m_Record.valueOffset + at, sizeof(T));
        return value;
    }

private:
    const uint8_t* m_Stream;
    const CommandRecord& m_Record;
};

// The draw kinds 0-5.
void RunCommandBufferDraw(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind);
// The compute kinds 6-9 and the counter copy (10).
void RunCommandBufferComputeRecord(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind);
// Kinds 14, 15 and 27: texture copies, blits and shadow sampling; and the
// restore of the shadow maps kind 27 changed.
void RunCommandBufferTextureRecord(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind);
void RestoreCommandBufferShadowMaps(CommandBufferRun& run);
