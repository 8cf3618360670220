// The local handler's stream operations and single-path queries.
#include "Runtime/Files/Local/LocalFileSystemPosix.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include "Runtime/Files/Local/LocalFileErrors.h"
#include "Runtime/Files/Local/LocalOpenStream.h"

namespace
{
// The largest piece one positional read asks the system for.
const uint64_t kPositionalReadPiece = uint64_t(1) << 30;

// Null when the entry is not open, which the callers use as their test for that.
FILE* StreamOf(const FileSystemEntry& entry)
{
    const LocalOpenStream* open = OpenStreamOf(entry);
    return open != nullptr ? open->stream : nullptr;
}

bool StatPath(const char* path, struct stat& info)
{
    return stat(path, &info) == 0;
}

// Positions beyond the signed 64-bit range cannot be sought.
bool CheckPosition(FileSystemEntry& entry, uint64_t position)
{
    // off_t is signed, so a larger value would turn negative in the cast.
    if (position <= static_cast<uint64_t>(INT64_MAX))
        return true;
    entry.error = kFileErrorUnknown;
    return false;
}

bool SeekFromStart(FileSystemEntry& entry, uint64_t position)
{
    if (!CheckPosition(entry, position))
        return false;
    // The new position replaces the one a positional read left pending; were the flag kept, the
    // next PositionedStream would move the stream back there. The entry must be open, as
    // OpenStreamOf is not checked here.
    OpenStreamOf(entry)->positionPending = false;
    if (fseeko(StreamOf(entry), static_cast<off_t>(position), SEEK_SET) != 0)
    {
        entry.error = FileErrorFromErrno(errno);
        return false;
    }
    return true;
}

// The stream of an open entry, at the position the last positional read
// left it; null when nothing is open or it cannot be moved there.
FILE* PositionedStream(FileSystemEntry& entry)
{
    LocalOpenStream* open = OpenStreamOf(entry);
    if (open == nullptr)
        return nullptr;
    if (open->positionPending && !SeekFromStart(entry, open->pendingPosition))
        return nullptr;
    return open->stream;
}

// The stream's error indicator, turned into the entry's error; cleared so
// that the next call reports on its own.
bool TakeStreamError(FileSystemEntry& entry, int errorNumber)
{
    FILE* stream = StreamOf(entry);
    if (ferror(stream) == 0)
    {
        entry.error = kFileErrorNone;
        return false;
    }
    // A stream error with errno 0 must not go through FileErrorFromErrno, which would turn it into
    // kFileErrorNone.
    entry.error = errorNumber != 0 ? FileErrorFromErrno(errorNumber) : kFileErrorUnknown;
    clearerr(stream);
    return true;
}
}

bool LocalFileSystemPosix::Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t)
{
    static const char* const kModeStrings[] = { "rb", "wb", "r+b", "ab" };
    // The mode is used as an index into kModeStrings, so the order of the strings must follow the
    // enum.
    if (mode < kFileModeRead || mode > kFileModeAppend)
    {
        entry.error = kFileErrorUnknown;
        return false;
    }
    FILE* stream = fopen(entry.path, kModeStrings[mode]);
    // "r+b" needs an existing file; "w+b" creates a missing one.
    if (stream == nullptr && mode == kFileModeReadWrite)
        stream = fopen(entry.path, "w+b");
    if (stream == nullptr)
    {
        entry.error = FileErrorFromErrno(errno);
        return false;
    }
    // Where an append stream stands before its first write depends on the C library. Seeking makes
    // GetPosition report the end from the start.
    if (mode == kFileModeAppend)
        fseeko(stream, 0, SEEK_END);
    entry.file = NewWithLabel<LocalOpenStream>(kMemFile, LocalOpenStream{ stream, 0, false });
    // HandlerChain serves no content itself, so the entry must leave Open bound to the handler
    // that holds its stream.
    entry.handler = this;
    entry.accessor = this;
    entry.error = kFileErrorNone;
    return true;
}

// One system read at the position rather than a seek and a read: the
// stream is only told where it stands once something asks.
bool LocalFileSystemPosix::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    LocalOpenStream* open = OpenStreamOf(entry);
    if (open == nullptr || !CheckPosition(entry, position))
        return false;
    // Bytes the stream still holds for writing must reach the file first.
    if (fflush(open->stream) != 0)
    {
        entry.error = FileErrorFromErrno(errno);
        // The failure is reported here; left set, the indicator would make the next Read or Write
        // report it again.
        clearerr(open->stream);
        return false;
    }
    const int descriptor = fileno(open->stream);
    entry.error = kFileErrorNone;
    while (actual < size)
    {
        const uint64_t piece = std::min(size - actual, kPositionalReadPiece);
        // pread does not move the descriptor, and a short result is continued from position +
        // actual. Reading 4 bytes at 8 of a 10-byte file gives 2, then 0, which ends the loop:
        // actual is 2, the pending position 10 and the result true.
        const ssize_t read = pread(descriptor, static_cast<char*>(buffer) + actual, piece, static_cast<off_t>(position + actual));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            entry.error = FileErrorFromErrno(errno);
        // 0 is the end of the file and no error, so a read that starts there returns true with
        // actual 0, unlike Read.
        if (read <= 0)
            break;
        actual += static_cast<uint64_t>(read);
    }
    // Set after a failed read too, so the position stands behind the bytes that did arrive.
    open->pendingPosition = position + actual;
    open->positionPending = true;
    return entry.error == kFileErrorNone;
}

bool LocalFileSystemPosix::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    FILE* stream = PositionedStream(entry);
    if (stream == nullptr)
        return false;
    actual = fread(buffer, 1, size, stream);
    // Checked before the count: a read that delivers some bytes and then fails returns false with
    // actual above 0.
    if (TakeStreamError(entry, errno))
        return false;
    // At the end of the file: false with error 0.
    return actual != 0;
}

bool LocalFileSystemPosix::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    // The open test comes first because SeekFromStart needs an open stream. Its seek also clears
    // any pending position, so Write continues at the one given here.
    if (StreamOf(entry) == nullptr || !SeekFromStart(entry, position))
        return false;
    return Write(entry, size, data, actual);
}

bool LocalFileSystemPosix::Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    FILE* stream = PositionedStream(entry);
    if (stream == nullptr)
        return false;
    // The bytes may stay in the stream's buffer, so a full disk may only show up in a later flush
    // or in Close.
    actual = fwrite(data, 1, size, stream);
    return !TakeStreamError(entry, errno);
}

bool LocalFileSystemPosix::Close(FileSystemEntry& entry)
{
    LocalOpenStream* open = OpenStreamOf(entry);
    if (open == nullptr)
        return true;
    // Kept in a local because the record is freed before the stream is closed.
    FILE* stream = open->stream;
    DeleteWithLabel(open, kMemFile);
    entry.error = kFileErrorNone;
    entry.file = nullptr;
    // fclose writes out what is still buffered and releases the stream even when it fails. The
    // entry is therefore cleared in either case, and a second Close returns true.
    if (fclose(stream) != 0)
    {
        entry.error = FileErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    // The pending position is applied first, since kSeekCurrent counts from it. After ReadAt has
    // read 20 bytes at 100, a seek by -20 from the current position lands on 100.
    FILE* stream = PositionedStream(entry);
    if (stream == nullptr)
        return false;
    const int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::GetPosition(FileSystemEntry& entry)
{
    const LocalOpenStream* open = OpenStreamOf(entry);
    if (open == nullptr)
        return 0;
    // Answered without moving the stream; the seek waits until a Read, Write or Seek needs it.
    if (open->positionPending)
        return open->pendingPosition;
    const off_t position = ftello(open->stream);
    return position > 0 ? static_cast<uint64_t>(position) : 0;
}

bool LocalFileSystemPosix::SetLength(FileSystemEntry& entry, uint64_t length)
{
    if (length > static_cast<uint64_t>(INT64_MAX))
        return false;
    FILE* stream = StreamOf(entry);
    // An entry that is not open is cut by its path.
    if (stream == nullptr)
        return truncate(entry.path, static_cast<off_t>(length)) == 0;
    // Cut through the open stream: a truncate of the path would be undone
    // by the stream's next flush of bytes it still buffers.
    return fflush(stream) == 0 && ftruncate(fileno(stream), static_cast<off_t>(length)) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileSystemEntry& entry)
{
    struct stat info;
    // Asks by path, so the entry need not be open. 0 stands for an empty file as well as for one
    // that cannot be queried.
    return StatPath(entry.path, info) ? static_cast<uint64_t>(info.st_size) : 0;
}

void LocalFileSystemPosix::AttachEntry(FileSystemEntry& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

bool LocalFileSystemPosix::GetParent(const char* path, core::string& parent)
{
    core::string copy(path, kMemTempAlloc);
    for (char& c : copy)
    {
        if (c == '\\')
            c = '/';
    }
    // Trailing slashes are skipped first, then the last component. For "/a/b/" end goes from 5 to
    // 4 to 3, and the parent is the first 2 characters, "/a". "/a" gives an empty parent and true;
    // "/" and a bare name give false.
    size_t end = copy.size();
    while (end > 0 && copy[end - 1] == '/')
        --end;
    while (end > 0 && copy[end - 1] != '/')
        --end;
    if (end == 0)
        return false;
    parent.assign(copy.c_str(), end - 1);
    return true;
}

const char* LocalFileSystemPosix::LastPathComponent(const char* path)
{
    // Backslashes count only in a path without a slash. The result points into path and lives no
    // longer than it; after a trailing separator it is empty.
    const char* separator = strrchr(path, '/');
    if (separator == nullptr)
        separator = strrchr(path, '\\');
    return separator != nullptr ? separator + 1 : path;
}

bool LocalFileSystemPosix::IsDirectory(FileSystemEntry& entry)
{
    struct stat info;
    // stat follows links, so a link to a folder is a directory here and a link in IsSymLink.
    // CopyDirectory relies on both answers.
    return StatPath(entry.path, info) && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileSystemEntry& entry)
{
    struct stat info;
    return lstat(entry.path, &info) == 0 && S_ISLNK(info.st_mode);
}

FileDateTime LocalFileSystemPosix::GetLastModified(FileSystemEntry& entry)
{
    struct stat info;
    return StatPath(entry.path, info) ? FileDateTime(static_cast<int64_t>(info.st_mtime)) : FileDateTime();
}

bool LocalFileSystemPosix::CreateFile(FileSystemEntry& entry)
{
    // Opening with "w" also empties a file that already exists.
    FILE* stream = fopen(entry.path, "w");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::MakeDirectory(FileSystemEntry& entry)
{
    // Creates one level only and returns false if the path exists already. The process umask can
    // take bits away from 0755.
    return mkdir(entry.path, 0755) == 0;
}

bool LocalFileSystemPosix::Canonicalize(FileSystemEntry& entry, FileSystemEntry& result)
{
    char resolved[PATH_MAX];
    // realpath resolves links and needs the path to exist.
    if (realpath(entry.path, resolved) == nullptr)
        return false;
    result.SetPath(resolved);
    return result.IsBound();
}

bool LocalFileSystemPosix::Rename(FileSystemEntry& from, FileSystemEntry& to)
{
    const core::string source = ToAbsolute(from.path);
    const core::string destination = ToAbsolute(to.path);
    // The error goes to from alone. Move reads it there: EXDEV becomes kFileErrorCrossDevice and
    // leads to a copy, while EACCES ends the move.
    from.error = rename(source.c_str(), destination.c_str()) == 0 ? kFileErrorNone : FileErrorFromErrno(errno);
    return from.error == kFileErrorNone;
}

bool LocalFileSystemPosix::ExistsForMode(FileSystemEntry& entry, uint32_t mode)
{
    // A mode with its lowest bit set gets false without a look at the disk.
    return (mode & 1) == 0 && Exists(entry);
}

bool LocalFileSystemPosix::Touch(FileSystemEntry& entry)
{
    // Null means the current time for both access and modification; a missing file is not created.
    return utime(entry.path, nullptr) == 0;
}

bool LocalFileSystemPosix::Exists(FileSystemEntry& entry)
{
    // access follows links, so a link whose target is gone does not exist here.
    return access(entry.path, F_OK) == 0;
}
