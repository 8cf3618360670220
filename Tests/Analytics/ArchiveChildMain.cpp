// A process of the archive's restart cases. "queue <folder>": five events on
// a real scheduler, at most three a session, the fifth asking to be saved
// at once; the process then ends without finishing the filling session.
// "load <folder>": every session folder read back, one line per event,
// "<folder> <flags> <text>". "rewrite <folder>": one session saved over and
// over, each round's "e" holding 64 copies of the round's line, until the
// process is killed.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/SessionContainer.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Analytics/CloudServices/SessionEventManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Tests/Analytics/ChildStartup.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
int Queue(const core::string& folder)
{
    CloudJobScheduler scheduler;
    SessionEventManager manager;
    if (!scheduler.Start() || !manager.Init(folder, &scheduler) || !manager.StartSession(core::string("{\"user\":\"u1\"}"), 3, 1000))
        return 2;
    for (uint32_t i = 1; i <= 5; ++i)
    {
        SessionEvent* event = SessionEvent::Create();
        event->text = FormatString("{\"n\":%u}", i);
        event->flags = i == 5 ? static_cast<uint32_t>(kSessionEventSaveSession) : 0u;
        manager.QueueEvent(event);
        event->Release();
    }
    // Runs the posted jobs; the second session is never finished.
    scheduler.Stop();
    std::fflush(stdout);
    _exit(0);
}

int Load(const core::string& folder)
{
    PathSet names;
    if (!GetFolderContentsAtPath(folder, names, kPathRelativeToBase, folder))
        return 2;
    for (const core::string& name : names)
    {
        SessionContainer session;
        session.archiveFolder = folder;
        char buffer[2048];
        if (!session.Load(name, buffer, sizeof(buffer)))
        {
            std::printf("%s unreadable\n", name.c_str());
            continue;
        }
        for (const SessionEvent* event : session.events)
            std::printf("%s %u %s\n", name.c_str(), event->flags, event->text.c_str());
    }
    return 0;
}

int Rewrite(const core::string& folder)
{
    SessionContainer session;
    session.archiveFolder = folder;
    session.header = "{}";
    session.headerDirty = true;
    for (uint32_t round = 0;; ++round)
    {
        session.RemoveFirstEvents(session.events.size());
        for (int i = 0; i < 64; ++i)
        {
            SessionEvent* event = SessionEvent::Create();
            event->text = FormatString("{\"round\":%u,\"pad\":\"%0200u\"}", round, round);
            session.AddEvent(event);
            event->Release();
        }
        if (!session.Save())
            return 2;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    StartChildEngine();
    const core::string folder(argv[2]);
    if (std::strcmp(argv[1], "queue") == 0)
        return Queue(folder);
    if (std::strcmp(argv[1], "load") == 0)
        return Load(folder);
    if (std::strcmp(argv[1], "rewrite") == 0)
        return Rewrite(folder);
    return 1;
}
