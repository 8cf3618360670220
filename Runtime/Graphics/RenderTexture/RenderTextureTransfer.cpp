// The serialized layout of a render texture, the same in every kind. Reading
// changes only the three stored flag bits; the other flags keep their values.
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
template<class TransferFunction>
void TransferRenderTextureFlag(TransferFunction& transfer, uint32_t& flags, uint32_t bit, const char* name)
{
    bool value = (flags & bit) != 0;
    transfer.Transfer(value, name);
    if constexpr (TransferFunction::kIsReading)
        flags = value ? flags | bit : flags & ~bit;
}
}

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    TransferRenderTextureFlag(transfer, m_Flags, kFlagMipMap, "m_MipMap");
    TransferRenderTextureFlag(transfer, m_Flags, kFlagGenerateMips, "m_GenerateMips");
    TransferRenderTextureFlag(transfer, m_Flags, kFlagSRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_Dimension, "m_Dimension");
    transfer.Transfer(m_VolumeDepth, "m_VolumeDepth");
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)
