#pragma once
// RenderingCommandBuffer: a recorded stream of rendering commands that the
// render loops replay at fixed points of a camera's frame or of a light's
// shadow rendering. Buffers have no serialized form: streams come only from
// in-process code, so no record ever carries a pointer taken from outside
// data.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

class RenderTexture;
class ShaderPropertySheet;
class SharedMaterialData;

enum : int32_t { kCommandBufferBuiltinTargetCount = 20 };

// A temporary the buffer obtained, under its property name id.
struct CommandBufferTempRT
{
    int32_t nameID;
    RenderTexture* texture;
};

typedef dynamic_array<CommandBufferTempRT> CommandBufferTempRTs;

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    typedef dynamic_array<uint8_t, 64> Stream;

    explicit RenderingCommandBuffer(MemoryLabel label);
    // The copy a duplicated light's event table keeps: the stream at the same
    // capacity, one new reference on every shared object and retained
    // material state, the temporaries and the name; the built-in target
    // table starts empty.
    RenderingCommandBuffer(const RenderingCommandBuffer& source);
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;
    ~RenderingCommandBuffer() override;

    Stream& GetStream() { return m_Stream; }
    const Stream& GetStream() const { return m_Stream; }

    // Records of the stream that consume a render node (draw kinds 0, 1, 4, 5).
    uint32_t GetRenderNodeCount() const { return m_RenderNodeCount; }
    void SetRenderNodeCount(uint32_t count) { m_RenderNodeCount = count; }

    // Records refer to these by index; the buffer holds one reference each.
    const dynamic_array<ShaderPropertySheet*>& GetSharedObjects() const { return m_SharedObjects; }
    void AddSharedObject(ShaderPropertySheet* sheet);

    // A material state a record used, kept until the camera's clean-up.
    void RetainMaterialState(SharedMaterialData* state);
    // The same with the caller's reference, which the buffer takes over.
    void AdoptMaterialState(SharedMaterialData* state) { m_RetainedMaterialStates.push_back(state); }
    size_t GetRetainedMaterialStateCount() const { return m_RetainedMaterialStates.size(); }

    RenderTexture* GetBuiltinTarget(int32_t type) const { return m_BuiltinTargets[type]; }
    void SetBuiltinTarget(int32_t type, RenderTexture* texture) { m_BuiltinTargets[type] = texture; }

    CommandBufferTempRTs& GetOwnTempRTs() { return m_TempRTs; }
    CommandBufferTempRTs* GetActiveTempRTs() const { return m_ActiveTempRTs; }
    void SetActiveTempRTs(CommandBufferTempRTs* list) { m_ActiveTempRTs = list; }

    // Returns the own temporaries to the pool, forgets the active list and
    // drops the retained material states.
    void ReleaseTemporaries();

    const core::string& GetName() const { return m_Name; }
    void SetName(const core::string& name) { m_Name = name; }

private:
    void ReleaseMaterialStates();

    Stream m_Stream;
    uint32_t m_RenderNodeCount;
    dynamic_array<ShaderPropertySheet*> m_SharedObjects;
    dynamic_array<SharedMaterialData*> m_RetainedMaterialStates;
    RenderTexture* m_BuiltinTargets[kCommandBufferBuiltinTargetCount];
    CommandBufferTempRTs m_TempRTs;
    CommandBufferTempRTs* m_ActiveTempRTs;
    core::string m_Name;
};
