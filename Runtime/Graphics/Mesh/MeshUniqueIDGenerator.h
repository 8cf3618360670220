#pragma once
// The process-wide source of mesh unique IDs (render nodes carry them): a
// handle allocator whose ID 0 is reserved, so 0 means "no ID yet".
#include "Runtime/Core/Containers/HandleAllocator.h"

class MeshUniqueIDGenerator : public HandleAllocator
{
public:
    MeshUniqueIDGenerator() : HandleAllocator(kMemUtility) {}
};

// Created at start-up ("UniqueIDGenerator", area "Managers", order 0) and
// destroyed by the clean-up walk; made on first use when asked earlier.
MeshUniqueIDGenerator& GetMeshUniqueIDGenerator();
void RegisterMeshUniqueIDGenerator();
