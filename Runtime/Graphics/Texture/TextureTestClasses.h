#pragma once
// A concrete texture for the tests of the texture base (class ID 90700, base
// Texture), registered from the test executable's RegisterTestClasses. It
// stores its size, sampler settings, usage mode, colour space and streamed
// data, and logs its device steps into one shared log.
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/Texture.h"

class TestTexture : public Texture
{
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode);
    ~TestTexture() override;

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool HasReloadableData() const override { return reloadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageReference*, int32_t, bool, int32_t) const override { return false; }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;

    DECLARE_OBJECT_SERIALIZE()

    // The tests set the fields the subclasses own.
    using Texture::m_AsyncUploadHandle;
    using Texture::m_ColorSpace;
    using Texture::m_MipCount;
    using Texture::m_TexID;
    using Texture::m_TextureSettings;
    using Texture::m_UsageMode;

    int32_t m_Width = 4;
    int32_t m_Height = 4;
    bool reloadable = true;

    // "unload <name>", "unload(force) <name>", "upload <name>", in order.
    static std::vector<std::string> s_Log;
    // The texture ID the last destroyed texture held when it was deleted.
    static TextureID s_LastDeletedTextureID;

private:
    friend void RegisterTextureTestClasses();
    static TypeRecord s_TypeRecord;
};

void RegisterTextureTestClasses();

// Produces a test texture of the size and name.
TestTexture* MakeTestTexture(const char* name, int32_t width = 4, int32_t height = 4);
