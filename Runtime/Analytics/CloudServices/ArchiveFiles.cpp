#include "Runtime/Analytics/CloudServices/ArchiveFiles.h"

#include <cerrno>
#include <sys/stat.h>
#include "Platform/Host/HostFiles.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"

namespace TarvoEngine
{
namespace CloudWebService
{
bool CreateArchiveFolder(const core::string& path)
{
    const core::string absolute = MakeAbsolutePath(path);
    if (DirectoryExists(absolute))
        return true;
    if (mkdir(absolute.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    SetFileFlags(absolute, kNoBackupFileFlags, kNoBackupFileFlags);
    return DirectoryExists(absolute);
}

bool WriteArchiveFile(const core::string& path, const char* data, size_t size)
{
    const core::string absolute = MakeAbsolutePath(path);
    if (!WriteFileAtomically(absolute.c_str(), data, size, 0600))
        return false;
    SetFileFlags(absolute, kNoBackupFileFlags, kNoBackupFileFlags);
    return true;
}

bool ReadArchiveTextFile(const core::string& path, core::string& out)
{
    FileAccessor file;
    if (!file.OpenPath(MakeAbsolutePath(path).c_str(), kFileModeRead))
    {
        file.Close();
        return false;
    }
    const uint64_t size = file.Size();
    if (size > kMaxArchiveTextFileSize)
    {
        file.Close();
        return false;
    }
    core::string text(kMemCloudService);
    text.resize(static_cast<size_t>(size));
    uint64_t actual = 0;
    const bool read = size == 0 || (file.Read(size, text.data(), actual) && actual == size);
    file.Close();
    if (read)
        out = text;
    return read;
}
} // namespace CloudWebService
} // namespace TarvoEngine
