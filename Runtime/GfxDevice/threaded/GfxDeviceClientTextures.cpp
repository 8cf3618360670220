// The client's texture arrays, copies, sparse and native textures. Uploads
// and copies are recorded whenever either flag is set; the others follow the
// serialize flag.
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// When the call is recorded, the fixed-size record goes into the stream first and the element
// bytes follow it, so whoever runs the command learns the sizes before it reaches the data. When
// it isn't recorded, the second lambda hands the caller's pointer straight to the back end and
// nothing is written.
void GfxDeviceClient::UploadTexture2DArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height,
    int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)
{
    Handle(RecordsEither(), kGfxCommandUploadTexture2DArray, [&](GfxCommandWriter& writer) {
        writer.WriteRecord(GfxUpload2DArrayRecord{ texture, 0, elementSize, elementCount, width, height, format, mipCount, uploadFlags, colorSpace, 0 });
        // A negative count is clamped to 0 before the cast, because -1 as a size_t would be a huge
        // length. With elementSize 4096, a count of 3 records 12288 bytes and a count of -2
        // records none, though the record above still carries the raw count. Only bit 0 of
        // uploadFlags reaches the last argument: flags of 5 give true, 4 gives false.
        RecordBufferData(data, elementSize * (size_t)(elementCount > 0 ? elementCount : 0), (uploadFlags & 1) != 0);
    }, [&](GfxDevice& backend) { backend.UploadTexture2DArray(texture, data, elementSize, elementCount, width, height, format, mipCount, uploadFlags, colorSpace); });
}

void GfxDeviceClient::UploadTextureCubeArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format,
    int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)
{
    // elementSize is one face; every element has six.
    Handle(RecordsEither(), kGfxCommandUploadTextureCubeArray, [&](GfxCommandWriter& writer) {
        writer.WriteRecord(GfxUploadCubeArrayRecord{ texture, 0, elementSize, elementCount, size, format, mipCount, uploadFlags, colorSpace });
        // The factor 6 must stay in step with the record, which stores the size of one face and
        // the number of cubes. An elementSize of 1024 with 2 elements gives 1024 * 6 * 2 = 12288
        // bytes.
        RecordBufferData(data, elementSize * 6 * (size_t)(elementCount > 0 ? elementCount : 0), (uploadFlags & 1) != 0);
    }, [&](GfxDevice& backend) { backend.UploadTextureCubeArray(texture, data, elementSize, elementCount, size, format, mipCount, uploadFlags, colorSpace); });
}

void GfxDeviceClient::CopyTexture(TextureID source, TextureID destination)
{
    Handle(RecordsEither(), kGfxCommandCopyTexture, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxCopyTextureRecord{ source, destination }); },
        [&](GfxDevice& backend) { backend.CopyTexture(source, destination); });
}

void GfxDeviceClient::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination, int32_t destinationElement,
    int32_t destinationMip)
{
    Handle(RecordsEither(), kGfxCommandCopyTextureElement, [&](GfxCommandWriter& writer) {
        // Both ids are cast so that they fit into one int32_t array with the signed values. The
        // order is fixed: source id, element and mip in slots 0 to 2, the destination's three in
        // slots 3 to 5, then two zeros.
        writer.WriteRecord(GfxCopyTextureElementRecord{ { (int32_t)source, sourceElement, sourceMip, (int32_t)destination, destinationElement, destinationMip, 0, 0 } });
    }, [&](GfxDevice& backend) { backend.CopyTextureElement(source, sourceElement, sourceMip, destination, destinationElement, destinationMip); });
}

void GfxDeviceClient::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const RectInt& sourceRect, TextureID destination,
    int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY)
{
    Handle(RecordsEither(), kGfxCommandCopyTextureRegion, [&](GfxCommandWriter& writer) {
        // The rectangle arrives by reference, so its four fields are copied into slots 3 to 6 and
        // the record doesn't depend on the caller's object. The destination id therefore starts at
        // slot 7 and the destination x and y sit in slots 10 and 11.
        writer.WriteRecord(GfxCopyTextureRegionRecord{ { (int32_t)source, sourceElement, sourceMip, sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height,
            (int32_t)destination, destinationElement, destinationMip, destinationX, destinationY, 0, 0 } });
    }, [&](GfxDevice& backend) {
        backend.CopyTextureRegion(source, sourceElement, sourceMip, sourceRect, destination, destinationElement, destinationMip, destinationX, destinationY);
    });
}

SparseTextureInfo GfxDeviceClient::CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    // The worker stores the tile size into the slot; until it does the
    // answer is one texel.
    SparseTextureInfo tile{ 1, 1 };
    // The record holds the address of the local tile, so this has to be a round trip: if the call
    // returned before the command had run, the worker would write into a dead stack frame.
    RoundTrip(kGfxCommandCreateSparseTexture, [&](GfxCommandWriter& writer) {
        writer.WriteRecord(GfxSparseTextureRecord{ { (int32_t)texture, width, height, format, mipCount, 0 }, &tile });
    }, [&](GfxDevice& backend) { tile = backend.CreateSparseTexture(texture, width, height, format, mipCount); });
    return tile;
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize, int32_t rowPitch)
{
    Handle(m_Serialize, kGfxCommandUploadSparseTextureTile, [&](GfxCommandWriter& writer) {
        // A null pointer and a zero size both count as no data. Null data with a dataSize of 65536
        // is recorded with size 0, so the record never announces bytes that don't follow it.
        const bool hasData = data != nullptr && dataSize != 0;
        writer.WriteRecord(GfxSparseTileRecord{ { (int32_t)texture, tileX, tileY, mip, hasData ? (int32_t)dataSize : 0, rowPitch } });
        // This test has to match the size written just above; a payload without an announced size
        // would leave the reader out of step with the stream.
        if (hasData)
            RecordBufferData(data, dataSize, false);
    }, [&](GfxDevice& backend) { backend.UploadSparseTextureTile(texture, tileX, tileY, mip, data, dataSize, rowPitch); });
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    Handle(m_Serialize, kGfxCommandRegisterNativeTexture, [&](GfxCommandWriter& writer) {
        // Going through uintptr_t widens the pointer to 64 bits, which keeps the field the same
        // size whatever the platform's pointer width. Only the address is recorded, so the native
        // object has to outlive the command's execution.
        writer.WriteRecord(GfxNativeTextureRecord{ texture, 0, (uint64_t)(uintptr_t)nativeTexture, 0, 0 });
    }, [&](GfxDevice& backend) { backend.RegisterNativeTexture(texture, nativeTexture); });
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    Handle(m_Serialize, kGfxCommandUnregisterNativeTexture, [&](GfxCommandWriter& writer) { writer.WriteInt((int32_t)texture); },
        [&](GfxDevice& backend) { backend.UnregisterNativeTexture(texture); });
}
