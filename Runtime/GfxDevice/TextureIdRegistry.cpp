/*
 * Keeps one hash map of texture ids for the process behind a static reader-writer lock. Initialize
 * must run before Update can store; without a map, Update and Remove return false and Query
 * returns null. Update, Remove and the two lifetime calls take the write lock and Query the read
 * lock, while GetLock and GetMap hand out the raw pieces without locking.
 */
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/Shaders/ReadLockScope.h"

namespace
{
const uint32_t kEmptyTextureKey = 0xFFFFFFFFu;
const uint32_t kDeletedTextureKey = 0xFFFFFFFEu;

OpenHashMapU32* s_Map = nullptr;
ReadWriteSpinLock s_Lock;
}

void TextureIdMap::Initialize()
{
    ReadWriteSpinLock::ScopedWrite write = s_Lock.LockWrite();
    if (s_Map != nullptr)
        return;
    OpenHashMapU32* map = NewWithLabel<OpenHashMapU32>(kMemRenderer);
    if (map == nullptr)
        return;
    // Both marker keys are set before s_Map is published, so no insert reaches a map without them.
    // Neither value can serve as a texture id.
    map->set_empty_key(kEmptyTextureKey);
    map->set_deleted_key(kDeletedTextureKey);
    s_Map = map;
}

void TextureIdMap::Uninitialize()
{
    ReadWriteSpinLock::ScopedWrite write = s_Lock.LockWrite();
    DeleteWithLabel(s_Map, kMemRenderer);
    s_Map = nullptr;
}

bool TextureIdMap::Update(uint32_t textureID, void* object)
{
    ReadWriteSpinLock::ScopedWrite write = s_Lock.LockWrite();
    if (s_Map == nullptr)
        return false;
    OpenHashMapU32::iterator it = s_Map->find(textureID);
    if (it != s_Map->end())
    {
        it->second = object;
        return true;
    }
    return s_Map->insert(OpenHashMapU32::value_type{ textureID, object }).second;
}

bool TextureIdMap::Remove(uint32_t textureID)
{
    ReadWriteSpinLock::ScopedWrite write = s_Lock.LockWrite();
    return s_Map != nullptr && s_Map->erase(textureID) != 0;
}

void* TextureIdMap::Query(uint32_t textureID)
{
    ReadLockScope read(s_Lock);
    if (s_Map == nullptr)
        return nullptr;
    OpenHashMapU32::const_iterator it = s_Map->find(textureID);
    return it != s_Map->end() ? it->second : nullptr;
}

ReadWriteSpinLock& TextureIdMap::GetLock()
{
    // A caller holding this for reading must not call Update or Remove, which would wait for its
    // own read lock.
    return s_Lock;
}

OpenHashMapU32* TextureIdMap::GetMap()
{
    return s_Map;
}
