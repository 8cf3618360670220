/*
 * Holds one session in memory and mirrors it in an archive folder, where "e" has the event lines,
 * "s" the header, "g" the group text and "d" marks delivery. The first Save picks the id and the
 * folder name; SaveEvents can then rewrite the event lines alone, and Load rebuilds the session
 * from its folder. The container owns one reference to each event in its list and gives it back
 * when the event is removed or the list is cleared.
 */
#include "Runtime/Analytics/CloudServices/SessionContainer.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <xxhash.h>
#include "Runtime/Analytics/CloudServices/ArchiveFiles.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// Wraps from 65535 to 0, which stays below kSessionIdTimeFactor, so the counter never spills into
// the time part of an id.
std::atomic<uint16_t> s_SessionCounter{ 0 };

// An id is the start second times this factor plus the counter: 1700000000 and 42 give
// 170000000000042. Division returns the second, the remainder the counter.
const uint64_t kSessionIdTimeFactor = 100000;

// The leading decimal number, saturated; 0 when there is none.
uint64_t LeadingUnsigned(const char* text, size_t length, size_t& digits)
{
    uint64_t value = 0;
    digits = 0;
    while (digits < length && text[digits] >= '0' && text[digits] <= '9')
    {
        const uint64_t digit = static_cast<uint64_t>(text[digits] - '0');
        // The limit is tested before multiplying, so the value cannot wrap. Once saturated it
        // stays so, and the digits are still counted for the caller.
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
        ++digits;
    }
    return value;
}

// Deleted, or never there.
bool DeleteIfPresent(const core::string& path, bool recursive)
{
    if (!PathExists(path))
        return true;
    DeletePathIfExists(path, recursive);
    return !PathExists(path);
}

// A file that resists deletion: whether it is in use, then its first byte
// overwritten with '\n' (so nothing of it can be sent again) and one more
// deletion. deleted tells whether the file is gone.
void ClearStubbornFile(const core::string& path, bool& deleted, bool& locked)
{
    deleted = DeleteIfPresent(path, false);
    if (deleted)
        return;
    // Asked before the file is opened below, so that this function's own handle cannot be what
    // makes it look in use.
    locked = IsFileInUse(path);
    FileAccessor file;
    if (file.OpenPath(path.c_str(), kFileModeReadWrite))
    {
        uint64_t written = 0;
        file.WriteAt(0, 1, "\n", written);
    }
    // Closed before the second deletion, because some platforms refuse to delete an open file.
    file.Close();
    deleted = DeleteIfPresent(path, false);
}
} // namespace

SessionContainer::~SessionContainer()
{
    ReleaseEvents();
}

void SessionContainer::ReleaseEvents()
{
    for (SessionEvent* event : events)
        event->Release();
    events.clear();
    finishingEvents = 0;
}

void SessionContainer::ClearDeleteDiagnostics()
{
    folderLocked = eventsDeleted = eventsLocked = headerDeleted = headerLocked = false;
}

// Clears the session in memory only: files already written stay in the archive, and archiveFolder
// is kept.
void SessionContainer::Reset()
{
    folderName.clear();
    header.clear();
    groupText.clear();
    ReleaseEvents();
    sessionId = 0;
    startTime = 0;
    counter = 0;
    inUse = eventsDirty = headerDirty = dispatching = timerArmed = flushRequested = false;
    ClearDeleteDiagnostics();
}

void SessionContainer::AssignSessionId()
{
    if (sessionId != 0)
        return;
    startTime = static_cast<uint32_t>(std::time(nullptr));
    // The counter starts again in every process: an id whose folder an
    // earlier run left in the archive within the same second is passed
    // over, so the new session never overwrites that one's events.
    PathSet archived;
    // The folder is listed once, ahead of the loop, so the retries compare names without going
    // back to the disk.
    if (!archiveFolder.empty())
        GetFolderContentsAtPath(archiveFolder, archived, kPathAbsolute);
    const auto isArchived = [&archived](uint64_t id) {
        // The dot closes the number: without it id 17 would also match a folder that starts with
        // "170.".
        const core::string prefix = FormatString("%llu.", static_cast<unsigned long long>(id));
        for (const core::string& path : archived)
            if (GetLastPathComponent(path).find(prefix) == 0)
                return true;
        return false;
    };
    for (uint32_t tries = 0; tries <= UINT16_MAX; ++tries)
    {
        // The atomic increment alone keeps concurrent sessions apart; no other memory depends on
        // it, so relaxed order is enough.
        counter = s_SessionCounter.fetch_add(1, std::memory_order_relaxed);
        sessionId = static_cast<uint64_t>(startTime) * kSessionIdTimeFactor + counter;
        if (!isArchived(sessionId))
            return;
    }
}

void SessionContainer::AddEvent(SessionEvent* event)
{
    // The list takes its own reference and the caller keeps its own. eventsDirty is left alone, as
    // Load also adds events through here after reading them from disk.
    event->AddRef();
    events.push_back(event);
    if ((event->flags & kSessionEventFinishSession) != 0)
        ++finishingEvents;
}

uint64_t SessionContainer::SessionIdOf(const core::string& name)
{
    // The number ends at the first non-digit, the dot in a folder name; a name without leading
    // digits gives 0.
    size_t digits = 0;
    return LeadingUnsigned(name.c_str(), name.size(), digits);
}

uint32_t SessionContainer::StartTimeOf(uint64_t id)
{
    return static_cast<uint32_t>(id / kSessionIdTimeFactor);
}

core::string SessionContainer::FolderPath(const core::string& name) const
{
    return JoinPath(archiveFolder, name);
}

core::string SessionContainer::EventsText() const
{
    core::string text(kMemCloudService);
    for (const SessionEvent* event : events)
    {
        // An event with flags 2 and text "abc" becomes the line "(2)abc"; flags of 0 are left out.
        // AddLine reads this form back, so the two must change together.
        if (event->flags != 0)
            text += FormatString("(%u)", event->flags);
        text += event->text;
        text += '\n';
    }
    return text;
}

bool SessionContainer::Save()
{
    // The name is fixed at the first save, with the hash of the header as it is then. Later header
    // changes do not rename the folder.
    if (folderName.empty())
    {
        AssignSessionId();
        folderName = FormatString("%llu.%08x", static_cast<unsigned long long>(sessionId),
            static_cast<unsigned>(XXH32(header.c_str(), header.size(), kSessionFolderHashSeed)));
    }
    const core::string folder = FolderPath(folderName);
    if (!CreateArchiveFolder(folder))
        return false;
    bool written = true;
    if (headerDirty)
    {
        // The write stands before "&& written", so one failed file does not keep the following
        // ones from being tried.
        written = WriteArchiveFile(JoinPath(folder, "s"), header.c_str(), header.size()) && written;
        if (!groupText.empty())
            written = WriteArchiveFile(JoinPath(folder, "g"), groupText.c_str(), groupText.size()) && written;
    }
    const core::string lines = EventsText();
    written = WriteArchiveFile(JoinPath(folder, "e"), lines.c_str(), lines.size()) && written;
    // A failed write keeps its marks: the session is written again later.
    if (written)
        eventsDirty = headerDirty = false;
    return written;
}

bool SessionContainer::SaveEvents()
{
    if (!eventsDirty)
        return true;
    // The folder name comes from Save or Load; before either there is no folder to write to.
    if (folderName.empty())
        return false;
    const core::string lines = EventsText();
    if (!WriteArchiveFile(JoinPath(FolderPath(folderName), "e"), lines.c_str(), lines.size()))
        return false;
    eventsDirty = false;
    return true;
}

void SessionContainer::AddLine(const char* line, size_t length)
{
    SessionEvent* event = SessionEvent::Create();
    if (event == nullptr)
        return;
    // "(2)abc" has its ')' at index 2: the one digit between gives flags 2, three characters are
    // skipped and the text is "abc". With no digit after the '(' the whole line is the text.
    const char* close = length > 0 && line[0] == '(' ? static_cast<const char*>(std::memchr(line, ')', length)) : nullptr;
    size_t digits = 0;
    const uint64_t flags = close != nullptr ? LeadingUnsigned(line + 1, static_cast<size_t>(close - line - 1), digits) : 0;
    if (digits > 0)
    {
        event->flags = flags > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(flags);
        const size_t skipped = static_cast<size_t>(close - line) + 1;
        event->text.assign(line + skipped, length - skipped);
    }
    else
    {
        event->text.assign(line, length);
    }
    AddEvent(event);
    // Drops the reference held here since Create; the one taken by AddEvent keeps the event alive.
    event->Release();
}

bool SessionContainer::ReadEvents(const core::string& path, char* buffer, size_t bufferSize)
{
    if (buffer == nullptr || bufferSize == 0)
        return false;
    FileAccessor file;
    if (!file.OpenPath(path.c_str(), kFileModeRead))
    {
        file.Close();
        return false;
    }
    uint64_t remaining = file.Size();
    // Carries a line across buffer ends. With a 4-byte buffer "ab\ncd\n" arrives as "ab\nc" and
    // "d\n": the first piece adds "ab" and leaves "c", the second completes "cd".
    core::string pending(kMemCloudService);
    bool read = true;
    while (remaining > 0)
    {
        const uint64_t piece = remaining < bufferSize ? remaining : bufferSize;
        uint64_t actual = 0;
        // An empty read also ends the loop, which could otherwise spin forever on a file that
        // shrank. Events added before the failure stay in the list, though the result is false.
        if (!file.Read(piece, buffer, actual) || actual == 0 || actual > piece)
        {
            read = false;
            break;
        }
        remaining -= actual;
        const char* cursor = buffer;
        const char* end = buffer + actual;
        while (cursor < end)
        {
            const char* newline = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
            if (newline == nullptr)
            {
                pending.append(cursor, static_cast<size_t>(end - cursor));
                break;
            }
            pending.append(cursor, static_cast<size_t>(newline - cursor));
            if (!pending.empty())
                AddLine(pending.c_str(), pending.size());
            pending.clear();
            cursor = newline + 1;
        }
    }
    // A last line without its '\n' was cut short: it is not loaded.
    file.Close();
    return read;
}

bool SessionContainer::Load(const core::string& name, char* buffer, size_t bufferSize)
{
    // The previous session's events go first, so even a rejected name leaves none of them behind.
    ReleaseEvents();
    sessionId = SessionIdOf(name);
    startTime = StartTimeOf(sessionId);
    counter = static_cast<uint16_t>(sessionId % kSessionIdTimeFactor);
    folderName = name;
    header.clear();
    groupText.clear();
    eventsDirty = headerDirty = false;
    // Only a plain name inside the archive.
    if (name.empty() || name.find('/') != core::string::npos || name == core::string(".") || name == core::string(".."))
        return false;
    const core::string folder = FolderPath(name);
    const bool eventsRead = ReadEvents(JoinPath(folder, "e"), buffer, bufferSize);
    const bool headerRead = ReadArchiveTextFile(JoinPath(folder, "s"), header);
    // The result is ignored: Save writes this file only for a non-empty group text, so its absence
    // is normal.
    ReadArchiveTextFile(JoinPath(folder, "g"), groupText);
    return eventsRead && headerRead;
}

bool SessionContainer::DeleteFolder(const core::string& name)
{
    ClearDeleteDiagnostics();
    const core::string folder = FolderPath(name);
    // The diagnostics stay false when one of these two attempts succeeds; they are filled in only
    // for a folder that survives both.
    for (int attempt = 0; attempt < 2; ++attempt)
        if (DeleteIfPresent(folder, true))
            return true;
    folderLocked = IsFileInUse(folder);
    ClearStubbornFile(JoinPath(folder, "e"), eventsDeleted, eventsLocked);
    ClearStubbornFile(JoinPath(folder, "s"), headerDeleted, headerLocked);
    return DeleteIfPresent(folder, true);
}

void SessionContainer::RemoveFirstEvents(size_t n)
{
    if (events.empty())
        return;
    const size_t count = n < events.size() ? n : events.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The flags are read before Release, which may free the event.
        if ((events[i]->flags & kSessionEventFinishSession) != 0)
            --finishingEvents;
        events[i]->Release();
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(count));
    // Makes the next SaveEvents rewrite "e" without the removed events.
    eventsDirty = true;
}

bool SessionContainer::HasDeliveredMarker(const core::string& name)
{
    return FileExists(JoinPath(FolderPath(name), "d"));
}

bool SessionContainer::WriteDeliveredMarker(const core::string& name)
{
    // The marker has no content; HasDeliveredMarker tests only that the file exists.
    return WriteArchiveFile(JoinPath(FolderPath(name), "d"), "", 0);
}
} // namespace CloudWebService
} // namespace TarvoEngine
