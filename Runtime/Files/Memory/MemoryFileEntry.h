#pragma once
// A memory block as a file: the entry's adapter owns a memory file over the
// caller's bytes and frees it (and, with takeOwnership, the bytes) when the
// entry is closed. Serves one open-close cycle.
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Files/FileSystemHandler.h"

// With takeOwnership the bytes must come from MallocWithLabel under label.
// An entry without accessor when the store can't be made.
FileSystemEntry CreateMemoryFileEntry(MemoryLabel label, FileOpenMode mode, void* data, uint64_t size, bool takeOwnership);
