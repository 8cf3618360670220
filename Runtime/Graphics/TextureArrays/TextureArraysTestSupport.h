/*
 * Lets texture code run without a GPU and leaves behind a list of what it sent. Make produces a
 * texture from its type record and remembers it; when the texture uploads, the device turns the
 * call into an Upload entry that the test inspects. Capabilities, device and textures belong to
 * the fixture, so a test only holds borrowed pointers, valid until the fixture ends.
 */
#pragma once
// Test support for the block textures: a current recording device that keeps
// a copy of every 2D, array, volume, cube and cube-array upload, device
// capabilities that take every kind, and a fixture that makes textures of a
// class and destroys them.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

// Pixel data is copied during the call, because the pointer belongs to the texture, which may free
// its block once the upload is complete.
class BlockUploadRecordingDevice : public ScopedSamplerRecordingDevice
{
public:
    // One record serves all five kinds, so some fields depend on kind. The kind strings are
    // literals and need no owner.
    struct Upload
    {
        const char* kind;
        TextureID texture;
        std::vector<uint8_t> bytes;
        // The bytes of one slice for arrays and of one face for cubes and cube arrays; for 2D
        // textures and volumes it is the whole size.
        size_t elementSize;
        // Depth holds 1 for 2D textures, the slice count for arrays, 6 for a cube and the number
        // of cubes, not faces, for a cube array.
        int32_t width, height, depth, format, mipCount;
        uint32_t flags;
        int32_t colorSpace;
    };

    void UploadTexture2D(TextureID texture, int32_t, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount,
        uint32_t uploadFlags, int32_t colorSpace) override
    {
        uploads.push_back({ "2D", texture, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, 1, format, mipCount, uploadFlags, colorSpace });
    }
    void UploadTexture2DArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height, int32_t format,
        int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override
    {
        // The call passes no total, so it is slice size times count: 64 * 2 = 128 bytes for two 4
        // x 4 RGBA32 slices.
        uploads.push_back({ "array", texture, std::vector<uint8_t>(data, data + elementSize * size_t(elementCount)), elementSize, width, height, elementCount,
            format, mipCount, uploadFlags, colorSpace });
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format,
        int32_t mipCount, uint32_t uploadFlags) override
    {
        // Volume uploads carry no colour space, and -1 marks its absence.
        uploads.push_back({ "volume", texture, std::vector<uint8_t>(data, data + dataSize), dataSize, width, height, depth, format, mipCount, uploadFlags, -1 });
    }
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount,
        uint32_t uploadFlags, int32_t colorSpace) override
    {
        uploads.push_back({ "cube", texture, std::vector<uint8_t>(data, data + dataSize), size_t(faceDataSize), size, size, 6, format, mipCount, uploadFlags,
            colorSpace });
    }
    void UploadTextureCubeArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format,
        int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override
    {
        // The element size is that of a single face, so the total needs the factor 6: two cubes
        // with 64-byte faces make 768 bytes.
        uploads.push_back({ "cube array", texture, std::vector<uint8_t>(data, data + elementSize * size_t(elementCount) * 6), elementSize, size, size,
            elementCount, format, mipCount, uploadFlags, colorSpace });
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    void ReleaseThreadSharedTexture(ThreadSharedObject* object) override { object->Release(kMemTexture); }

    std::vector<Upload> uploads;
    std::vector<TextureID> deleted;
};

class BlockTextureTest : public testing::Test
{
public:
    BlockTextureTest()
    {
        // These limits bind InitTexture, so tests can create at most 64 slices. Reading stored
        // arrays uses the fixed limits of the transfer code instead.
        caps->maxTextureSize = 4096;
        caps->maxCubeMapSize = 2048;
        caps->maxTextureArrayLayers = 64;
        caps->npotSupport = 2;
        // Without these flags the textures would skip their uploads and array creation would fail.
        caps->has3DTextures = caps->has2DArrayTextures = caps->hasCubeArrayTextures = true;
        for (int32_t format = 0; format < kTextureFormatCount; ++format)
            caps->supportsTextureFormat[format] = 1;
    }
    // The body runs before the members are destroyed, so the device and the capabilities still
    // exist while textures release their resources.
    ~BlockTextureTest() override
    {
        for (Object* texture : m_Made)
            DestroySingleObject(texture);
    }

    template<class T>
    T* Make(const char* name = "texture")
    {
        // Goes through the type record, as loading does, so the class must have been registered
        // with its factory first.
        T* texture = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        // From here on the fixture destroys the texture; a test that did so itself would have it
        // destroyed twice.
        m_Made.push_back(texture);
        return texture;
    }

    ScopedGraphicsCaps caps;
    BlockUploadRecordingDevice device;
    std::vector<Object*> m_Made;
};
