#pragma once
// Cubemap (class ID 89): a 2D texture whose storage holds six square faces,
// uploaded as one cube texture, with the six source textures it was made
// from.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Cubemap : public Texture2D
{
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    int32_t GetLayerCount() const override { return 6; }
    TextureDimension GetDimension() const override { return kTexDimCube; }
    // The request reads every face; the texture and the request clamp.
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;
    // Refused with an error (nothing uploaded) unless the storage holds six
    // square faces of the device size.
    void UploadTexture() override;
    // Faces square and, without device support for the mip count, sides
    // powers of two; always six images.
    bool InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t imageCount, int32_t mipCount, void* nativeTexture) override;
    void RebuildMipMap() override;

    dynamic_array<PPtr<Texture2D> >& GetSourceTextures() { return m_SourceTextures; }

private:
    dynamic_array<PPtr<Texture2D> > m_SourceTextures;
};

void RegisterCubemapClass();
