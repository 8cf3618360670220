#pragma once
// What the web-request tests share: the network module started with the
// loopback-only policy, bounded waits on a request, and a record of the
// shell's reports in the order they came.
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Classes/Engine/WWWConnection.h"
#include "Platform/Net/NetTransportPolicy.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Tests/Support/LoopbackHttpServer.h"

class WebRequestTest : public ::testing::Test
{
public:
    // The shell's log (the http warning goes there) lives in a folder of the
    // run's own, never in the home folder; set before its first use.
    static void SetUpTestSuite()
    {
        // Removed with what the shell wrote there when the process ends.
        static const TemporaryFolder s_Home("tarvo-www-home-");
        static const bool s_Set = setenv("TARVO_HOME_OVERRIDE", s_Home.Path().empty() ? "/tmp" : s_Home.Path().c_str(), 1) == 0;
        (void)s_Set;
    }

protected:
    void SetUp() override
    {
        NetworkModuleInitialize();
        m_SavedPolicy = GetNetTransportPolicy();
        NetTransportPolicy policy = m_SavedPolicy;
        policy.loopbackOnly = true;
        SetNetTransportPolicy(policy);
    }
    void TearDown() override
    {
        SetNetTransportPolicy(m_SavedPolicy);
        SetWWWConnectionReports(&GetWWWTransportReports());
    }

    // Polls until done; false after the bound.
    static bool WaitDone(WWW* request, int seconds = 10)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!request->IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static WWW* Get(const std::string& url, const WWWHeaders& headers = WWWHeaders())
    {
        return CreateWWW(url.c_str(), nullptr, 0, headers, false, 0, 0, 0);
    }
    static std::string Data(WWW* request)
    {
        return std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    }

private:
    NetTransportPolicy m_SavedPolicy;
};

// Forwards every report to the transport after noting its name.
class ReportRecorder
{
public:
    ReportRecorder() { s_Instance = this; SetWWWConnectionReports(&kTable); }
    ~ReportRecorder() { SetWWWConnectionReports(&GetWWWTransportReports()); s_Instance = nullptr; }
    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Names;
    }

private:
    static void Note(const char* name)
    {
        std::lock_guard<std::mutex> lock(s_Instance->m_Mutex);
        if (s_Instance->m_Names.empty() || s_Instance->m_Names.back() != name)
            s_Instance->m_Names.push_back(name);
    }
    static const WWWConnectionReports& Transport() { return GetWWWTransportReports(); }
    static inline ReportRecorder* s_Instance = nullptr;
    static inline const WWWConnectionReports kTable = {
        [](void* u, int32_t s, int32_t e, const char* t) { Note("response"); Transport().response(u, s, e, t); },
        [](void* u, const void* b, int32_t l, int32_t e) { Note("data"); Transport().data(u, b, l, e); },
        [](void* u, int64_t t, int64_t e) { Note("sent"); Transport().sentData(u, t, e); },
        [](void* u, int32_t c, const char* m) { Note("failure"); Transport().failure(u, c, m); },
        [](void* u) { Note("finished"); Transport().finished(u); },
    };
    std::mutex m_Mutex;
    std::vector<std::string> m_Names;
};
