#pragma once
// Interim declaration of the memory manager's per-thread hooks; the memory
// manager replaces this header.
#include <cstddef>

class MemoryManager
{
public:
    void ThreadInitialize(size_t tempSize);
    void ThreadCleanup();
};

MemoryManager& GetMemoryManager();
