#include <gtest/gtest.h>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
struct HandlerListener : ICloudServiceHandlerListener
{
    void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, unsigned int code) override
    {
        downloads.push_back(std::string(name.c_str()) + " " + etag.c_str() + " " + (changed ? "changed" : "same") + " " + std::to_string(code));
    }
    void OnFileRead(const core::string& name, const core::string& content, bool ok) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        reads.push_back(std::string(name.c_str()) + "=" + content.c_str() + (ok ? "" : " (failed)"));
    }
    std::vector<std::string> downloads;
    std::mutex mutex;
    std::vector<std::string> reads;
};

class ServiceHandler : public testing::Test
{
protected:
    void SetUp() override
    {
        manager = static_cast<CloudWebServicesManager*>(Object::Produce(&TypeRecords::CloudWebServicesManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(nullptr, manager);
        handler = manager->GetOrCreateService(kCloudServiceAnalytics);
        ASSERT_NE(nullptr, handler);
        handler->SetListener(&listener);
    }
    void TearDown() override { DestroySingleObject(manager); }

    bool WaitForReads(size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> lock(listener.mutex);
                if (listener.reads.size() >= count)
                    return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CloudWebServicesManager* manager = nullptr;
    CloudServiceHandler* handler = nullptr;
    HandlerListener listener;
};
} // namespace

TEST_F(ServiceHandler, TheManagerMakesOneHandlerPerKnownTypeAndDrivesTheListed)
{
    EXPECT_EQ(&PlayerLoopCloudWebServicesUpdate, GetPlayerLoopCallbacks().steps[kPlayerLoopCloudWebServicesUpdateSlot]);
    EXPECT_EQ(nullptr, manager->GetOrCreateService(kCloudServiceNone));
    EXPECT_EQ(nullptr, manager->GetOrCreateService(static_cast<CloudServiceType>(3)));
    EXPECT_EQ(handler, manager->GetOrCreateService(kCloudServiceAnalytics));

    CloudServiceHandler* editor = manager->GetOrCreateService(kCloudServiceEditor);
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(handler->Initialize(core::string("project"), 0));
    ASSERT_TRUE(editor->Initialize(core::string("project"), 0));
    EXPECT_EQ(2u, manager->GetUpdateListSize());
    manager->UpdateServices(); // the editor's handler leaves the list at once
    EXPECT_EQ(1u, manager->GetUpdateListSize());
    ASSERT_TRUE(handler->Shutdown());
    EXPECT_EQ(0u, manager->GetUpdateListSize());
    EXPECT_FALSE(handler->Shutdown());
    // Held by the client too: the manager's release leaves it alive.
    handler->AddRef();
    DestroySingleObject(manager);
    manager = nullptr;
    EXPECT_FALSE(handler->IsInitialized());
    handler->Release();
    manager = static_cast<CloudWebServicesManager*>(Object::Produce(&TypeRecords::CloudWebServicesManager, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST_F(ServiceHandler, NothingWorksBeforeInitializeAndAProjectIdMustNameOneFolder)
{
    core::string out("kept");
    EXPECT_FALSE(handler->SaveFile(core::string("values"), "x", 1));
    EXPECT_FALSE(handler->ReadFile(core::string("values"), out));
    EXPECT_FALSE(handler->ReadFileAsync(core::string("values")));
    EXPECT_FALSE(handler->StartDownload(core::string("config"), core::string("http://127.0.0.1/"), nullptr, core::string()));
    EXPECT_FALSE(handler->FlushEvents());
    EXPECT_STREQ("kept", out.c_str());
    for (const char* id : { "", ".", "..", "../x", "a/b", "a\\b" })
    {
        SCOPED_TRACE(id);
        LogCapture log;
        EXPECT_FALSE(handler->Initialize(core::string(id), 2));
        log.ExpectMessage("CloudServiceHandler (Analytics): the project id \"" + std::string(id) + "\" cannot name the service folder.", kLogTypeError);
    }
    EXPECT_FALSE(handler->IsInitialized());
}

TEST_F(ServiceHandler, InitializeCanClearItsFoldersAndFilesRoundTrip)
{
    ASSERT_TRUE(handler->Initialize(core::string("p1"), 0));
    const std::string service = handler->GetServiceFolder().c_str();
    const std::string archive = handler->GetArchiveFolder().c_str();
    EXPECT_EQ(service + "/ArchivedEvents", archive);
    EXPECT_NE(std::string::npos, service.find("/Tarvo/p1/Analytics"));
    ASSERT_TRUE(handler->SaveFile(core::string("values"), "{\"a\":1}", 7));
    ASSERT_TRUE(handler->SaveFile(core::string("empty"), "", 0));
    ASSERT_TRUE(WriteRawFile(archive + "/stale", "x"));
    core::string out("kept");
    EXPECT_FALSE(handler->ReadFile(core::string("empty"), out));
    EXPECT_STREQ("kept", out.c_str());
    ASSERT_TRUE(handler->ReadFile(core::string("values"), out));
    EXPECT_STREQ("{\"a\":1}", out.c_str());
    ASSERT_TRUE(handler->ReadFileAsync(core::string("values")));
    ASSERT_TRUE(handler->ReadFileAsync(core::string("missing")));
    ASSERT_TRUE(WaitForReads(2));
    EXPECT_EQ((std::vector<std::string>{ "values={\"a\":1}", "missing= (failed)" }), listener.reads);
    ASSERT_TRUE(handler->Shutdown());

    ASSERT_TRUE(handler->Initialize(core::string("p1"), 3));
    EXPECT_FALSE(RawPathExists(service + "/values"));
    EXPECT_FALSE(RawPathExists(archive + "/stale"));
    EXPECT_TRUE(RawPathExists(archive));
}

TEST_F(ServiceHandler, DownloadsRunOneAtATimeAndReportTheirETag)
{
    ScriptedWebRequests requests;
    ASSERT_TRUE(handler->Initialize(core::string("p2"), 0));
    const std::string config = std::string(handler->GetServiceFolder().c_str()) + "/config";
    ASSERT_TRUE(WriteRawFile(config, "cached"));
    WWWRestHeaderMap headers;
    headers[core::string("If-None-Match")] = core::string("\"v1\"");
    ASSERT_TRUE(handler->StartDownload(core::string("config"), core::string("http://127.0.0.1/config"), &headers, core::string()));
    ASSERT_TRUE(handler->StartDownload(core::string("other"), core::string("http://127.0.0.1/other"), nullptr, core::string("{\"q\":1}")));
    ASSERT_EQ(1u, requests.made.size()); // the second waits
    manager->UpdateServices();
    EXPECT_EQ(1u, requests.made.size());

    requests.made[0]->headers = "HTTP/1.1 304 Not Modified\r\nEtag: \"v1\"\r\n";
    requests.made[0]->done = true;
    manager->UpdateServices(); // reported, and the next one starts in the same frame
    ASSERT_EQ((std::vector<std::string>{ "config \"v1\" same 304" }), listener.downloads);
    EXPECT_EQ("cached", ReadRawFile(config));
    ASSERT_EQ(2u, requests.made.size());
    EXPECT_EQ("{\"q\":1}", requests.made[1]->sentBody);

    requests.made[1]->headers = "HTTP/1.1 200 OK\r\nETag: \"w\"\r\n";
    requests.made[1]->body = "fresh";
    requests.made[1]->done = true;
    manager->UpdateServices();
    EXPECT_EQ("other \"w\" changed 200", listener.downloads.back());
    EXPECT_EQ("fresh", ReadRawFile(std::string(handler->GetServiceFolder().c_str()) + "/other"));
    EXPECT_EQ(0u, handler->GetDownloadCount());

    // An ETag past 256 bytes is not reported.
    ASSERT_TRUE(handler->StartDownload(core::string("long"), core::string("http://127.0.0.1/long"), &headers, core::string()));
    requests.made[2]->headers = "HTTP/1.1 200 OK\r\nETag: \"" + std::string(300, 'e') + "\"\r\n";
    requests.made[2]->done = true;
    manager->UpdateServices();
    EXPECT_EQ("long  changed 200", listener.downloads.back());
}
