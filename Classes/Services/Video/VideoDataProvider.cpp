/*
 * Serves a byte region of a file as if it were a whole file. Open fixes the region's offset and
 * size; after that, callers' positions have the offset added on the way to the file and taken off
 * on the way back. Both reads cut their count to the region first, and after a failed Open they
 * return 0.
 */
#include "Classes/Services/Video/VideoDataProvider.h"

#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileUtilities.h"

VideoDataFileProvider::VideoDataFileProvider()
    : m_File(nullptr), m_Path(kMemVideo), m_Size(0), m_Offset(0)
{
}

VideoDataFileProvider::~VideoDataFileProvider()
{
    ReleaseFile();
}

void VideoDataFileProvider::ReleaseFile()
{
    if (m_File == nullptr)
        return;
    m_File->Close();
    DeleteWithLabel(m_File, kMemVideo);
    m_File = nullptr;
}

bool VideoDataFileProvider::Open(const core::string& path, uint64_t offset, uint64_t size)
{
    ReleaseFile();
    // Cleared before anything can fail, so a failed reopen does not report the earlier region's
    // size.
    m_Size = 0;
    m_File = NewWithLabel<File>(kMemVideo);
    const core::string absolute = MakeAbsolutePath(path);
    if (!m_File->Open(absolute, kFileModeRead))
        return false;
    // An offset past the end would leave no region at all, and a size
    // counted from it would wrap to almost the whole address range.
    const uint64_t length = m_File->GetFileLength();
    if (offset > length)
    {
        m_File->Close();
        return false;
    }
    m_Size = size == 0 ? length - offset : size;
    m_Offset = offset;
    m_Path = core::string(absolute.c_str(), kMemVideo);
    // Moves the file to the region's start, from which GetPosition counts.
    return Seek(0);
}

uint64_t VideoDataFileProvider::CountInRegion(uint64_t position, uint64_t count) const
{
    // The comparison comes first because the unsigned subtraction would wrap past the end. In a
    // region of 800, 100 bytes asked for at 790 become 10.
    return position >= m_Size ? 0 : std::min(count, m_Size - position);
}

bool VideoDataFileProvider::HasFile() const
{
    return m_File != nullptr && m_File->IsOpen();
}

uint64_t VideoDataFileProvider::Read(uint64_t count, void* buffer)
{
    if (!HasFile())
        return 0;
    return m_File->ReadAtCurrentPosition(buffer, CountInRegion(GetPosition(), count));
}

uint64_t VideoDataFileProvider::ReadAt(uint64_t position, uint64_t count, void* buffer)
{
    if (!HasFile())
        return 0;
    return m_File->Read(m_Offset + position, buffer, CountInRegion(position, count));
}

bool VideoDataFileProvider::Seek(uint64_t position)
{
    if (!HasFile())
        return false;
    // A read of zero bytes only moves the file's position, so no buffer is needed. Positions past
    // the region are not refused here; reads there get a count of 0.
    m_File->Read(m_Offset + position, nullptr, 0);
    return true;
}

uint64_t VideoDataFileProvider::GetPosition() const
{
    return HasFile() ? m_File->GetPosition() - m_Offset : 0;
}
