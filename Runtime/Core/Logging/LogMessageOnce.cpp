#include "Runtime/Core/Logging/LogMessageOnce.h"
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
struct LoggedMessage
{
    core::string message;
    int32_t mode;
    int32_t instanceID;

    bool operator<(const LoggedMessage& other) const
    {
        if (instanceID != other.instanceID)
            return instanceID < other.instanceID;
        if (mode != other.mode)
            return mode < other.mode;
        return message < other.message;
    }
};

// Any thread may log once while the main thread clears the set after a scene
// load, so the set carries its own lock.
struct LoggedMessageSet
{
    Mutex mutex;
    std::set<LoggedMessage, std::less<LoggedMessage>, stl_allocator<LoggedMessage, kMemUtility> > messages;
};
}

static constinit LazyStaticPointer<LoggedMessageSet> s_LoggedMessages(kMemUtility);

void RegisterLogMessageOnceSet()
{
    s_LoggedMessages.Register("LogMessages", "Logging", true, 0);
}

// True when the message was not logged yet (and is now recorded).
static bool RecordFirstLog(const core::string& message, int32_t mode, int32_t instanceID)
{
    if (!s_LoggedMessages.IsCreated())
        return true;
    LoggedMessageSet& set = *s_LoggedMessages.Get();
    ScopedMutexLock lock(set.mutex);
    return set.messages.insert(LoggedMessage{ core::string(message, kMemUtility), mode, instanceID }).second;
}

void LogMessageOnce(const core::string& message, int32_t mode, int32_t instanceID)
{
    if (RecordFirstLog(message, mode, instanceID))
        LogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0, nullptr);
}

void ClearLogMessageOnceSet()
{
    if (!s_LoggedMessages.IsCreated())
        return;
    LoggedMessageSet& set = *s_LoggedMessages.Get();
    ScopedMutexLock lock(set.mutex);
    set.messages.clear();
}
