#pragma once
// The byte sources of assets: a local file read with positional reads, and
// a custom scheme's bytes asked of the asset's resource loader.
#include <cstdint>
#include <string>
#include "Platform/Video/MediaByteSource.h"
#include "Platform/Video/VideoURL.h"

class AVAssetResourceLoader;

class FileByteSource : public MediaByteSource
{
public:
    FileByteSource() = default;
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    // False with the reason in error.
    bool Open(const std::string& path, std::string& error);
    int64_t GetSize() override { return m_Size; }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override;

private:
    int m_Descriptor = -1;
    int64_t m_Size = -1;
};

class ResourceLoaderByteSource : public MediaByteSource
{
public:
    ResourceLoaderByteSource(AVAssetResourceLoader& loader, const VideoURL& url) : m_Loader(loader), m_URL(url) {}

    // Asks for the content's information once; false with the reason in
    // error when the delegate does not give a length.
    bool Open(std::string& error);
    int64_t GetSize() override { return m_Size; }
    // As many data requests as it takes; a request answered with no bytes
    // while bytes remain ends the read short.
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override;

private:
    AVAssetResourceLoader& m_Loader;
    VideoURL m_URL;
    int64_t m_Size = -1;
};
