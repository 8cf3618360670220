// A process of the cloud service cases, on the real scheduler, web request
// and folders (TARVO_HOME_OVERRIDE names them):
// "send <url> <count> <perRequest> [pausing]": the analytics handler of
// project "p" queues count events (one session) and sends its archive to
// url + "/events" in the object form, perRequest events a request (0: all),
// until the archive is empty (exit 0) or 30 s pass (exit 3). A count of 0
// only sends what earlier processes left. "pausing" pauses the dispatcher
// after every frame and starts it again before the next, so a batch's
// answer mostly finds it paused and the unsent rest is written back to "e".
// "values": the persistent values read from the service file, printed as
// "installed <0|1>", then saved with appInstall marked sent.
// "info": the application information and the advertising answer, one
// line each, then "cleared <0|1>" after the engine's cleanup.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include "Platform/Net/NetTransportPolicy.h"
#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Analytics/Connect/AdsIdRequest.h"
#include "Runtime/Analytics/Connect/AnalyticsModule.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Analytics/Connect/PersistentValues.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Network/NetworkModule.h"
#include "Tests/Analytics/ChildStartup.h"

using namespace TarvoEngine::CloudWebService;
using namespace TarvoEngine::Connect;

namespace
{
bool ArchiveEmpty(CloudServiceHandler& handler)
{
    PathSet names;
    return GetFolderContentsAtPath(handler.GetArchiveFolder(), names, kPathRelativeToBase, handler.GetArchiveFolder()) && names.empty();
}

int Send(CloudServiceHandler& handler, const char* url, int count, int perRequest, bool pausing)
{
    DispatchConfig config;
    config.objectFormUrl = FormatString("%s/events", url);
    config.maxEventsPerRequest = perRequest;
    config.maxContinuousRequests = 0;
    if (!handler.StartEventDispatcher(config, nullptr))
        return 2;
    if (count > 0)
    {
        if (!handler.StartEventSession(core::string("{\"user\":\"u1\"}"), count, 100000))
            return 2;
        for (int i = 1; i <= count; ++i)
        {
            SessionEvent* event = SessionEvent::Create();
            event->text = FormatString("{\"n\":%d}", i);
            handler.QueueEvent(event);
            event->Release();
        }
    }
    // Done once a session folder has come and gone with nothing left to
    // send (the queue's jobs write the folder a moment after the events).
    bool archived = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (pausing)
            handler.StartEventDispatcher(config, nullptr);
        handler.Update();
        if (pausing)
            handler.PauseEventDispatcher();
        const bool empty = ArchiveEmpty(handler);
        archived = archived || !empty;
        if (archived && empty && handler.GetDispatcher().IsReady())
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 3;
}

int Values(CloudServiceHandler& handler)
{
    PersistentValues values;
    LoadPersistentValues(values, handler, GetPersistentValuesPlace());
    std::printf("installed %d\n", values.app_installed ? 1 : 0);
    values.app_installed = true;
    return SavePersistentValues(values, handler, GetPersistentValuesPlace()) ? 0 : 2;
}

struct PrintAnswer : IAdsIdListener
{
    void OnAdsIdReceived(const core::string& id, bool tracking, const core::string& error) override
    {
        std::printf("ads [%s] %d [%s]\n", id.c_str(), tracking ? 1 : 0, error.c_str());
    }
};

int Info()
{
    ApplicationInfo* info = GetApplicationInfo();
    AdsIdRequest* request = GetAdsIdRequest();
    if (info == nullptr || request == nullptr)
        return 2;
    std::printf("bundle %s\n", info->GetBundleIdentifier().c_str());
    std::printf("install %s [%s]\n", InstallModeName(info->GetInstallMode()), info->GetInstallStore().c_str());
    std::printf("jailbreak %d\n", info->GetJailbreakStatus());
    PrintAnswer answer;
    request->Request(&answer);
    ExecuteCleanupCallbacks();
    std::printf("cleared %d\n", GetApplicationInfo() == nullptr && GetAdsIdRequest() == nullptr ? 1 : 0);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    RegisterAnalyticsModule();
    StartChildEngine();
    if (std::strcmp(argv[1], "info") == 0)
        return Info();
    NetworkModuleInitialize();
    NetTransportPolicy policy = GetNetTransportPolicy();
    policy.loopbackOnly = true;
    SetNetTransportPolicy(policy);
    CloudServiceHandler* handler = NewWithLabel<CloudServiceHandler>(kMemCloudService, nullptr, kCloudServiceAnalytics, "Analytics");
    if (!handler->Initialize(core::string("p"), 0))
        return 2;
    int result = 1;
    if (std::strcmp(argv[1], "send") == 0 && (argc == 5 || argc == 6))
        result = Send(*handler, argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 && std::strcmp(argv[5], "pausing") == 0);
    else if (std::strcmp(argv[1], "values") == 0)
        result = Values(*handler);
    handler->Release();
    std::fflush(stdout);
    return result;
}
