// The PNG and JPEG decoders under arbitrary input, as script bytes reach
// them: the input is loaded into a texture (its first byte picks the
// decoder), which keeps the image or the placeholder. Without a graphics
// device nothing is uploaded.
#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Texture2D/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "fuzz/serialized_file/SerializedFileFuzzStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithTexturesForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    LoadImageIntoTexture(*texture, data, size, false, false);
    DestroySingleObject(texture);
    return 0;
}
