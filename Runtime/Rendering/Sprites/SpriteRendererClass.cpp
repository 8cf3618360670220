// The sprite renderer's stored form and its class life.
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
// Internal, and hidden from editing.
const uint32_t kSpriteRendererHiddenFieldMeta = 0x800000u | kMetaInternalField;

// Byte flags saved as "bool".
template<class TransferFunction>
void TransferSpriteFlag(TransferFunction& transfer, uint8_t& flag, const char* name, uint32_t meta)
{
    // The byte goes through a local bool, so any non-zero value is saved as true; only a reading
    // transfer writes the field back, as exactly 0 or 1.
    bool value = flag != 0;
    transfer.Transfer(value, name, meta);
    if constexpr (TransferFunction::kIsReading)
        flag = value ? 1 : 0;
}
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    // The base class's fields come first. The order of these calls is the stored layout, so moving
    // one changes how binary data already saved is read.
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
    TransferSpriteFlag(transfer, m_FlipX, "m_FlipX", kMetaNone);
    TransferSpriteFlag(transfer, m_FlipY, "m_FlipY", kMetaNone);
    // Two one-byte flags precede this; the padding puts m_DrawMode back on its boundary. The
    // alignment after the last flag does the same for whatever follows.
    transfer.Align();
    transfer.Transfer(m_DrawMode, "m_DrawMode");
    transfer.Transfer(m_Size, "m_Size", kMetaVectorValue);
    transfer.Transfer(m_AdaptiveModeThreshold, "m_AdaptiveModeThreshold");
    transfer.Transfer(m_SpriteTileMode, "m_SpriteTileMode");
    TransferSpriteFlag(transfer, m_WasSpriteAssigned, "m_WasSpriteAssigned", kSpriteRendererHiddenFieldMeta);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

void RegisterSpriteRendererClass()
{
    SetClassFactory(TypeRecords::SpriteRenderer, &ObjectFactoryOf<SpriteRenderer>, sizeof(SpriteRenderer));
    // Set-up shared by all sprite renderers hangs on the class, not on the constructor, so
    // creating an object registers nothing.
    SetClassHooks(TypeRecords::SpriteRenderer, &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass);
}
