#pragma once
// What batching needs from start-up to shut-down: the instancing names
// interned, the instancing-available flag kept with the graphics caps and
// the pools of the intermediate renderers that draw a mesh many times. (The
// dynamic mesh batch's vertex transform reaches the device with the mesh
// renderer's callbacks.)
#include <cstdint>

class MemoryPool;

// The size of the pools' objects: the intermediate renderers that draw a
// mesh many times or with indirect arguments (the rendering library checks
// that its renderer base fits).
constexpr uint32_t kMeshIntermediateRendererBytes = 352;

void RegisterMeshBatching();

// The caps' instancing support as of the last device creation: render nodes
// are set up for instancing only while it is set.
bool IsInstancingAvailable();

// Null outside start-up and shut-down.
MemoryPool* GetInstancedMeshIntermediateRendererPool();
MemoryPool* GetIndirectMeshIntermediateRendererPool();
