/*
 * Gives the container reader one way to read bytes at an offset, whether they come from a local
 * file or from a resource-loader delegate. Open must succeed first, as it fixes the size. Reads
 * may return fewer bytes than asked, and -1 means failure.
 */
#include "Platform/Video/AssetByteSources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Video/AVAssetResourceLoader.h"

FileByteSource::~FileByteSource()
{
    if (m_Descriptor >= 0)
        close(m_Descriptor);
}

bool FileByteSource::Open(const std::string& path, std::string& error)
{
    m_Descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // Opening a directory for reading can succeed, so the file type is checked too. On failure an
    // open descriptor is left for the destructor to close.
    if (m_Descriptor < 0 || fstat(m_Descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        error = "The file \"" + path + "\" couldn't be opened: " + (m_Descriptor < 0 ? strerror(errno) : "not a file");
        return false;
    }
    m_Size = int64_t(info.st_size);
    return true;
}

int64_t FileByteSource::ReadAt(int64_t offset, void* buffer, int64_t count)
{
    if (m_Descriptor < 0 || offset < 0 || count < 0)
        return -1;
    for (;;)
    {
        // pread takes its own offset and leaves the descriptor's position alone. A call
        // interrupted by a signal is repeated; a result of 0 means the end of the file.
        const ssize_t read = pread(m_Descriptor, buffer, size_t(count), off_t(offset));
        if (read >= 0)
            return int64_t(read);
        if (errno != EINTR)
            return -1;
    }
}

bool ResourceLoaderByteSource::Open(std::string& error)
{
    // As the framework does, the first request also asks for the first two
    // bytes, so a delegate answers it as it answers any data request.
    uint8_t firstBytes[2];
    AVAssetResourceLoadingRequest request(m_URL, true, 0, sizeof(firstBytes), firstBytes);
    if (!m_Loader.Load(request))
    {
        error = "The resource loader did not load \"" + m_URL.GetAbsoluteString() + "\"" + (request.GetError().empty() ? "" : ": " + request.GetError());
        return false;
    }
    const int64_t length = request.GetContentInformationRequest()->contentLength;
    if (length <= 0)
    {
        error = "The resource loader gave no content length for \"" + m_URL.GetAbsoluteString() + "\"";
        return false;
    }
    m_Size = length;
    return true;
}

int64_t ResourceLoaderByteSource::ReadAt(int64_t offset, void* buffer, int64_t count)
{
    if (offset < 0 || count < 0)
        return -1;
    // Limits the read to the known size: with 100 bytes, 20 asked at offset 90 become 10, and a
    // read from 100 on returns 0.
    if (m_Size >= 0)
        count = std::min(count, std::max<int64_t>(0, m_Size - offset));
    int64_t done = 0;
    while (done < count)
    {
        AVAssetResourceLoadingRequest request(m_URL, false, offset + done, count - done, static_cast<uint8_t*>(buffer) + done);
        const bool loaded = m_Loader.Load(request);
        // The request's current offset shows how far the delegate got. If 4 of 10 bytes came, the
        // next request asks for the remaining 6, placed right after them.
        const int64_t answered = request.GetDataRequest()->GetCurrentOffset() - (offset + done);
        done += answered;
        if (!loaded || answered == 0)
            break;
    }
    // Bytes already received are returned even if a later request failed; -1 is for a read that
    // wanted bytes and got none.
    return done > 0 || count == 0 ? done : -1;
}
