#pragma once
// What batching needs from start-up to shut-down: the instancing names
// interned, the instancing-available flag kept with the graphics caps and
// the pools of the intermediate renderers that draw a mesh many times. (The
// dynamic mesh batch's vertex transform reaches the device with the mesh
// renderer's callbacks.) Kept out of Batching/, whose routines need the
// camera library's vertex transform.
#include <cstdint>

class MemoryPool;

void RegisterMeshBatching();

// The caps' instancing support as of the last device creation: render nodes
// are set up for instancing only while it is set.
bool IsInstancingAvailable();

// Null outside start-up and shut-down.
MemoryPool* GetInstancedMeshIntermediateRendererPool();
MemoryPool* GetIndirectMeshIntermediateRendererPool();
