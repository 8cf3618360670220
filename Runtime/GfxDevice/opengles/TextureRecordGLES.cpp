/*
 * Finds a texture id's record in TextureIdMap, or builds a placeholder 2D record and registers it
 * there on first request.
 */
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"

namespace
{
const uint32_t kRGBA8Row = 3;
}

TextureRecordGLES* FindTextureRecordGLES(TextureID texture)
{
    return static_cast<TextureRecordGLES*>(TextureIdMap::Query(texture));
}

TextureRecordGLES* GetOrCreateTextureRecordGLES(TextureID texture)
{
    if (TextureRecordGLES* record = FindTextureRecordGLES(texture))
        return record;
    TextureRecordGLES* record = NewWithLabel<TextureRecordGLES>(kMemGfxDevice, TextureRecordGLES{ 0, 0, GL_TEXTURE_2D, kRGBA8Row, 1, 1, 1, 1, 0 });
    // A record the map refuses is freed here, since no later lookup could reach it; a failed
    // allocation returns null as well.
    if (record != nullptr && !TextureIdMap::Update(texture, record))
    {
        DeleteWithLabel(record, kMemGfxDevice);
        return nullptr;
    }
    return record;
}
