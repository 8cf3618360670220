#pragma once
// LowerResBlitTexture (class 1480428607): a texture without image data that
// stands for the display's lower-resolution render buffer, so that the
// buffer can be drawn like a texture. Its texture ID is the one under which
// the display code registers that buffer; it has no sampler state of its own.
#include "Runtime/Graphics/Texture/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // Its ID leaves the texture-ID map first.
    void CleanupBeforeDestroy() override;

    void ApplySettings() override {}
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    TextureDimension GetDimension() const override { return kTexDim2D; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageReference*, int32_t, bool, int32_t) const override { return false; }

    // The display code's buffer size.
    void SetSize(int32_t width, int32_t height);

private:
    int32_t m_Width;
    int32_t m_Height;
};

void RegisterLowerResBlitTextureClass();
