/*
 * Keeps a texture object that is just an ID and a size, 0 x 0 until SetSize stores one, and ties
 * its type to the class factory.
 */
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"

#include "Runtime/Objects/Types/ClassRegistration.h"

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
    , m_Width(0)
    , m_Height(0)
{
}

const TypeRecord* LowerResBlitTexture::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* LowerResBlitTexture::GetStaticTypeRecord()
{
    return &TypeRecords::LowerResBlitTexture;
}

void LowerResBlitTexture::CleanupBeforeDestroy()
{
    // Runs before the base cleanup, which sets m_TexID to 0; the base's own erase of the same ID
    // then finds nothing.
    TextureIdMap::Erase(m_TexID);
    Texture::CleanupBeforeDestroy();
}

void LowerResBlitTexture::SetSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
}

void RegisterLowerResBlitTextureClass()
{
    SetClassFactory(TypeRecords::LowerResBlitTexture, &ObjectFactoryOf<LowerResBlitTexture>, sizeof(LowerResBlitTexture));
}
