/*
 * Looks up textures by ID in one shared map that exists from Initialize to Cleanup. Outside that
 * span Insert does nothing, Erase returns false and Find returns null. The map holds plain
 * pointers and Cleanup destroys no textures, so an entry must be erased before its texture goes
 * away.
 */
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Graphics/Texture/Texture.h"

namespace
{
typedef std::map<TextureID, Texture*, std::less<TextureID>, stl_allocator<std::pair<const TextureID, Texture*>, kMemTexture> > TextureByID;
TextureByID* s_TextureIdMap = nullptr;
}

void Texture::TextureIdMap::Initialize()
{
    if (s_TextureIdMap == nullptr)
        s_TextureIdMap = NewWithLabel<TextureByID>(kMemTexture);
}

void Texture::TextureIdMap::Cleanup()
{
    DeleteWithLabel(s_TextureIdMap, kMemTexture);
    // Lets later calls see that the map is gone, and lets Initialize build a new one.
    s_TextureIdMap = nullptr;
}

void Texture::TextureIdMap::Insert(TextureID textureID, Texture* texture)
{
    // An ID already present keeps its old texture, as insert does not overwrite.
    if (s_TextureIdMap != nullptr)
        s_TextureIdMap->insert({ textureID, texture });
}

bool Texture::TextureIdMap::Erase(TextureID textureID)
{
    return s_TextureIdMap != nullptr && s_TextureIdMap->erase(textureID) != 0;
}

Texture* Texture::TextureIdMap::Find(TextureID textureID)
{
    if (s_TextureIdMap == nullptr)
        return nullptr;
    const TextureByID::const_iterator found = s_TextureIdMap->find(textureID);
    return found != s_TextureIdMap->end() ? found->second : nullptr;
}

Texture* Texture::FindTextureByID(TextureID textureID)
{
    return TextureIdMap::Find(textureID);
}
