#pragma once
// The process-wide map from texture ids to the back ends' texture objects
// (and to native textures registered from outside): an open-addressing map
// of 32-bit ids under a reader-writer spin lock, so any thread may register
// while the device thread looks textures up.
#include <cstdint>
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

struct TextureIdKeyHash
{
    uint32_t operator()(uint32_t key) const { return JenkinsIntegerHash(key); }
};

struct TextureIdKeyEqual
{
    bool operator()(uint32_t a, uint32_t b) const { return a == b; }
};

// Buckets under STL; empty key -1, deleted key -2.
typedef OpenHashMap<uint32_t, void*, TextureIdKeyHash, TextureIdKeyEqual, kMemSTL> OpenHashMapU32;

class TextureIdMap
{
public:
    // Make (32 buckets) and free the process-wide map; Initialize keeps an
    // existing one.
    static void Initialize();
    static void Uninitialize();

    // Under the write lock: inserts, or replaces the object of a present id.
    // False when there is no map or no room could be made.
    static bool Update(uint32_t textureID, void* object);
    // Under the write lock; false when the id was absent.
    static bool Remove(uint32_t textureID);
    // Under the read lock: the id's object, or null.
    static void* Query(uint32_t textureID);

    // For back ends that hold the read lock across a lookup and its use.
    static ReadWriteSpinLock& GetLock();
    // Null before Initialize.
    static OpenHashMapU32* GetMap();
};
