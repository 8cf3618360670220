#pragma once
// Decoders of PNG and JPEG bytes into caller-provided pixel memory. A
// decoder lives for one load: given its reader, it reads the header once and
// decodes at most once. Any library error sets the failed flag, zeroes the
// size and releases the library state; after that nothing decodes.
#include <cstddef>
#include <cstdint>

class ImageDecoder
{
public:
    // Copies up to byteCount bytes into destination; answers how many.
    typedef size_t (*ReadFunction)(void* userData, void* destination, size_t byteCount);

    virtual ~ImageDecoder() = default;

    // Stores the reader, then reads the header.
    virtual bool Open(void* userData, ReadFunction read);
    virtual bool ReadHeader() = 0;
    // Decodes into height rows of rowBytes from destination on, in the
    // requested format; with flip the file's first row lands in the last
    // row (memory rows are bottom row first).
    virtual bool Decode(uint8_t* destination, int32_t rowBytes, bool flip, int32_t format) = 0;

    // Makes the reader take the bytes from memory (MemoryReadCallback).
    void SetMemorySource(const uint8_t* data, size_t size);

    bool HasFailed() const { return m_Failed; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // After the header: the fewest bytes of a whole file that can hold the
    // image it describes at the format's best compression (0 when nothing
    // bounds it). Fewer bytes cannot be that image, so a loader need not
    // make room for it.
    uint64_t GetLeastEncodedBytes() const { return m_LeastEncodedBytes; }

protected:
    // Records a failure: the flag set, the size zeroed.
    void MarkFailed();
    size_t Read(void* destination, size_t byteCount) { return m_Read != nullptr ? m_Read(m_ReadUserData, destination, byteCount) : 0; }
    // The destination row of the file's row r.
    uint8_t* DestinationRow(uint8_t* destination, int32_t rowBytes, bool flip, uint32_t r) const
    {
        return destination + size_t(flip ? m_Height - 1 - r : r) * size_t(rowBytes);
    }

    bool m_Failed = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint64_t m_LeastEncodedBytes = 0;
    void* m_ReadUserData = nullptr;
    ReadFunction m_Read = nullptr;
    // The memory source read by MemoryReadCallback.
    const uint8_t* m_MemoryData = nullptr;
    size_t m_MemoryRemaining = 0;

    friend size_t MemoryReadCallback(void* userData, void* destination, size_t byteCount);
};

// userData is the ImageDecoder whose memory source is read: copies
// min(request, remaining) bytes and advances.
size_t MemoryReadCallback(void* userData, void* destination, size_t byteCount);

// Decodes to formats 4 (RGBA32), 5 (ARGB32) and 14 (BGRA32); CRC errors are
// ignored unless strict.
class PngDecoder : public ImageDecoder
{
public:
    ~PngDecoder() override;
    bool ReadHeader() override;
    bool Decode(uint8_t* destination, int32_t rowBytes, bool flip, int32_t format) override;
    void SetStrictCrc(bool strict) { m_StrictCrc = strict; }

private:
    void DestroyLibraryState();
    // A failure: the flag set, the size zeroed, the library state released.
    void Fail();
    friend void PngDecoderReadData(struct png_struct_def* png, unsigned char* data, size_t length);

    struct png_struct_def* m_Png = nullptr;
    struct png_info_def* m_Info = nullptr;
    bool m_StrictCrc = false;
    // Owned while Decode runs, so a long jump out of the library frees it.
    unsigned char** m_RowPointers = nullptr;
};

// Decodes to formats 3 (RGB24), 4 (RGBA32), 5 (ARGB32), 8 (BGR24) and
// 14 (BGRA32). A stream that ends early is completed with an end-of-image
// marker and decodes what was read.
class JpegDecoder : public ImageDecoder
{
public:
    ~JpegDecoder() override;
    bool ReadHeader() override;
    bool Decode(uint8_t* destination, int32_t rowBytes, bool flip, int32_t format) override;

private:
    void DestroyLibraryState();
    void Fail();

    struct jpeg_decompress_struct* m_Decompress = nullptr;
    struct JpegCodecErrorManager* m_Error = nullptr;
};
