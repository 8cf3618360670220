#pragma once
// The bytes of a movie served to the media loader's resource loader: a
// region of a file, read on the resource loader's queue, one request at a
// time per loader. Positions are relative to the region's start.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class File;

class VideoDataProvider
{
public:
    virtual ~VideoDataProvider() = default;

    // Opens the region [offset, offset + size) of the file at path; a size
    // of 0 runs to the end of the file. False when the file does not open
    // or the offset lies past its end.
    virtual bool Open(const core::string& path, uint64_t offset, uint64_t size) = 0;
    // Bytes read at the current position, never past the region's end.
    virtual uint64_t Read(uint64_t count, void* buffer) = 0;
    // Bytes read at position; the current position follows them.
    virtual uint64_t ReadAt(uint64_t position, uint64_t count, void* buffer) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t GetSize() const = 0;
    virtual uint64_t GetPosition() const = 0;
};

class VideoDataFileProvider : public VideoDataProvider
{
public:
    VideoDataFileProvider();
    ~VideoDataFileProvider() override;
    VideoDataFileProvider(const VideoDataFileProvider&) = delete;
    VideoDataFileProvider& operator=(const VideoDataFileProvider&) = delete;

    bool Open(const core::string& path, uint64_t offset, uint64_t size) override;
    uint64_t Read(uint64_t count, void* buffer) override;
    uint64_t ReadAt(uint64_t position, uint64_t count, void* buffer) override;
    bool Seek(uint64_t position) override;
    uint64_t GetSize() const override { return m_Size; }
    uint64_t GetPosition() const override;

private:
    void ReleaseFile();
    // A failed open keeps its file object, closed.
    bool HasFile() const;
    // The bytes of a read of count at position that lie inside the region.
    uint64_t CountInRegion(uint64_t position, uint64_t count) const;

    File* m_File;
    core::string m_Path;
    uint64_t m_Size;
    uint64_t m_Offset;
};
