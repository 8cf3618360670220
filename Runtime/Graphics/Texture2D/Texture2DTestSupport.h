#pragma once
// Test support for 2D textures: a current recording device that keeps a
// copy of every 2D upload, names the device copies asked for and can hold
// the storages uploads hand it (a render thread that has not run yet),
// device capabilities that take any texture, and a fixture that destroys
// the textures it made.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

class UploadRecordingDevice : public ScopedSamplerRecordingDevice
{
public:
    struct Upload
    {
        TextureID texture;
        const uint8_t* source;
        std::vector<uint8_t> bytes;
        int32_t width, height, format, mipCount;
        uint32_t flags;
        int32_t colorSpace;
    };

    ~UploadRecordingDevice() override { ReleaseHeld(); }

    void UploadTexture2D(TextureID texture, int32_t, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount,
        uint32_t uploadFlags, int32_t colorSpace) override
    {
        calls.push_back("UploadTexture2D");
        uploads.push_back({ texture, data, std::vector<uint8_t>(data, data + dataSize), width, height, format, mipCount, uploadFlags, colorSpace });
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    void CopyTexture(TextureID, TextureID) override { calls.push_back("CopyTexture"); }
    void CopyTextureElement(TextureID, int32_t, int32_t, TextureID, int32_t, int32_t) override { calls.push_back("CopyTextureElement"); }
    void CopyTextureRegion(TextureID, int32_t, int32_t, const RectInt&, TextureID, int32_t, int32_t, int32_t, int32_t) override
    {
        calls.push_back("CopyTextureRegion");
    }
    void ReleaseThreadSharedTexture(ThreadSharedObject* object) override
    {
        if (holdReleases)
            held.push_back(object);
        else
            object->Release(kMemTexture);
    }
    void ReleaseHeld()
    {
        for (ThreadSharedObject* object : held)
            object->Release(kMemTexture);
        held.clear();
    }

    std::vector<Upload> uploads;
    std::vector<TextureID> deleted;
    bool holdReleases = false;
    std::vector<ThreadSharedObject*> held;
};

class Texture2DTest : public testing::Test
{
protected:
    Texture2DTest()
    {
        caps->maxTextureSize = 16384;
        caps->npotSupport = 2;
        for (int32_t format = 0; format < kTextureFormatCount; ++format)
            caps->supportsTextureFormat[format] = 1;
    }
    ~Texture2DTest() override
    {
        for (Texture2D* texture : m_Made)
            DestroySingleObject(texture);
        Texture::SetMasterTextureLimit(0, false);
    }

    Texture2D* Make(const char* name = "texture")
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        m_Made.push_back(texture);
        return texture;
    }
    // A texture of the size, format and mip flag, every pixel byte set by
    // pattern(byte offset).
    template<class Pattern>
    Texture2D* MakeFilled(int32_t width, int32_t height, int32_t format, bool mipmaps, Pattern pattern)
    {
        Texture2D* texture = Make();
        EXPECT_TRUE(texture->InitTexture(width, height, format, mipmaps ? Texture2D::kMipmapMask : 0, 1, -1, nullptr));
        SharedTextureData* data = texture->GetSharedTextureData();
        for (size_t i = 0; i < data->GetDataSize(); ++i)
            data->GetPixels()[i] = uint8_t(pattern(i));
        return texture;
    }

    ScopedGraphicsCaps caps;
    UploadRecordingDevice device;

private:
    std::vector<Texture2D*> m_Made;
};
