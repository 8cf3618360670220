#pragma once
// The one vertex-declaration cache of the process's clients: the first
// client makes it, each further client adds a reference, the last release
// deletes it. Main thread only.
#include <cstdint>

class ThreadedVertexDeclarationCache;

ThreadedVertexDeclarationCache* AcquireSharedVertexDeclarations();
// Merges the cache's pending entries, then drops one reference.
void ReleaseSharedVertexDeclarations(ThreadedVertexDeclarationCache* cache);
int32_t GetSharedVertexDeclarationReferences();
