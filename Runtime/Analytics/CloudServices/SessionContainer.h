#pragma once
// One analytics session: the header every request of it carries, the group
// text that selects how it is sent, and its ordered event lines; in memory
// while it fills, and on disk in its own folder of the archive until it is
// delivered. The archive is outside data when it is read back (Load).
//
// Session folder "<sessionId>.<XXH32 of the header, 8 hex digits>" holds:
// "s" the header, "g" the group text (when not empty), "e" one event a line
// ("(flags)text" when the flags are not 0), "d" the delivered marker.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class SessionEventManager;
struct SessionEvent;

// The seed of the folder name's header hash.
const uint32_t kSessionFolderHashSeed = 0x8F37154Bu;

class SessionContainer
{
public:
    typedef std::vector<SessionEvent*, stl_allocator<SessionEvent*, kMemCloudService>> EventList;

    SessionContainer() = default;
    SessionContainer(const SessionContainer&) = delete;
    SessionContainer& operator=(const SessionContainer&) = delete;
    ~SessionContainer();

    // Empties the session (events released, identifiers and flags cleared);
    // the archive folder, owner and index stay.
    void Reset();
    // Writes the session's folder: "s" and "g" when the header is dirty, then
    // "e". The dirty marks clear only when every due write succeeded.
    bool Save();
    // Rewrites "e" of a named folder when the events are dirty.
    bool SaveEvents();
    // Reads a session folder of the archive back, "e" in pieces of
    // bufferSize bytes through buffer. False when "e" or "s" cannot be read
    // (or the name is not a folder name of the archive).
    bool Load(const core::string& name, char* buffer, size_t bufferSize);
    // Deletes the folder and what it holds, twice; then clears and deletes
    // "e" and "s" one by one, recording what happened, and tries a third
    // time, whose result it returns.
    bool DeleteFolder(const core::string& name);
    // Releases up to n events from the front.
    void RemoveFirstEvents(size_t n);
    bool HasDeliveredMarker(const core::string& name);
    bool WriteDeliveredMarker(const core::string& name);

    // Gives the session its identifier when it has none yet: the current
    // time in seconds and the process-wide 16-bit counter (which then moves
    // on, wrapping).
    void AssignSessionId();
    // Appends the event, taking one reference.
    void AddEvent(SessionEvent* event);
    // The event lines as "e" holds them.
    core::string EventsText() const;
    core::string FolderPath(const core::string& name) const;
    // The session id a folder name starts with (its leading decimal number,
    // saturated), and the start time in it.
    static uint64_t SessionIdOf(const core::string& name);
    static uint32_t StartTimeOf(uint64_t sessionId);

    core::string archiveFolder{ kMemCloudService };
    core::string folderName{ kMemCloudService };
    SessionEventManager* owner = nullptr;
    core::string groupText{ kMemCloudService };
    core::string header{ kMemCloudService };
    EventList events;
    // Events whose flag bit 0 is set.
    size_t finishingEvents = 0;
    bool inUse = false;
    bool eventsDirty = false;
    bool headerDirty = false;
    bool dispatching = false;
    bool timerArmed = false;
    bool flushRequested = false;
    uint64_t sessionId = 0;
    uint16_t index = 0;
    uint32_t startTime = 0;
    uint16_t counter = 0;
    // What DeleteFolder found when the plain deletions failed.
    bool folderLocked = false;
    bool eventsDeleted = false;
    bool eventsLocked = false;
    bool headerDeleted = false;
    bool headerLocked = false;

private:
    void ReleaseEvents();
    bool ReadEvents(const core::string& path, char* buffer, size_t bufferSize);
    void AddLine(const char* line, size_t length);
    void ClearDeleteDiagnostics();
};
} // namespace CloudWebService
} // namespace TarvoEngine
