#pragma once
// Test doubles of the cloud services' tests: a job scheduler that runs its
// jobs only when the test says so, and scripted web requests served by a
// factory the REST clients use in place of the engine's.
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/RestWebRequest.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/Local/LocalFileSystemPosix.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class ManualJobScheduler : public ICloudJobScheduler
{
public:
    bool Start() override { return !running && (running = true); }
    bool Stop() override { return running && !(running = false); }
    bool ScheduleJob(CloudJobFunction function, void* userData) override
    {
        if (!running)
            return false;
        jobs.emplace_back(function, userData);
        return true;
    }
    // Runs jobs (those they post too) until none is left; the count run.
    int RunAll()
    {
        int ran = 0;
        while (!jobs.empty())
        {
            std::pair<CloudJobFunction, void*> job = jobs.front();
            jobs.pop_front();
            job.first(job.second);
            ++ran;
        }
        return ran;
    }
    size_t Pending() const { return jobs.size(); }

    bool running = true;

private:
    std::deque<std::pair<CloudJobFunction, void*>> jobs;
};

// A web request whose outcome the test writes; it is done when the test
// says so.
class ScriptedWWW : public WWW
{
public:
    ScriptedWWW() : WWW(false, 0, 0, 0) {}

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(body.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    uint64_t GetSize() override { return body.size(); }
    uint64_t GetPartialSize() override { return body.size(); }
    double GetETA() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override { cancelled = true; }
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return hasError ? error.c_str() : nullptr; }
    const char* GetUrl() override { return url.c_str(); }
    core::string GetResponseHeaders() override { return core::string(headers.c_str(), headers.size()); }
    bool IsDataComplete() override { return done; }
    void BlockUntilDone() override {}
    bool IsDownloadFinished() override { return done; }
    uint64_t GetExpectedSize() override { return body.size(); }

    std::string url, headers, body, error, sentBody;
    std::vector<std::pair<std::string, std::string>> sentHeaders;
    bool done = false;
    bool hasError = false;
    bool cancelled = false;
};

// Installs a factory that hands out ScriptedWWW requests; the test keeps a
// reference on each (released by the destructor).
class ScriptedWebRequests
{
public:
    ScriptedWebRequests() { s_Current = this; m_Previous = SetRestWebRequestFactory(&Create); }
    ~ScriptedWebRequests()
    {
        SetRestWebRequestFactory(m_Previous);
        s_Current = nullptr;
        for (ScriptedWWW* request : made)
            request->Release();
    }
    ScriptedWebRequests(const ScriptedWebRequests&) = delete;
    ScriptedWebRequests& operator=(const ScriptedWebRequests&) = delete;

    ScriptedWWW* Last() { return made.empty() ? nullptr : made.back(); }

    std::deque<ScriptedWWW*> made;

private:
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers)
    {
        ScriptedWWW* request = NewWithLabel<ScriptedWWW>(kMemWebRequest);
        request->url = url;
        for (const auto& header : headers)
            request->sentHeaders.emplace_back(header.first.c_str(), header.second.c_str());
        if (body != nullptr)
            request->sentBody.assign(static_cast<const char*>(body), static_cast<size_t>(bodyLength));
        request->Retain();
        s_Current->made.push_back(request);
        return request;
    }

    static inline ScriptedWebRequests* s_Current = nullptr;
    RestWebRequestFactory m_Previous = nullptr;
};
// A session folder of the archive with the given files (null: no such
// file); false when a part could not be written.
inline bool WriteSessionFolder(const std::string& archive, const std::string& name, const char* e, const char* s, const char* g)
{
    const std::string folder = archive + "/" + name;
    if (mkdir(folder.c_str(), 0700) != 0)
        return false;
    const std::pair<const char*, const char*> files[] = { { "e", e }, { "s", s }, { "g", g } };
    for (const auto& file : files)
        if (file.second != nullptr && !WriteRawFile(folder + "/" + file.first, file.second))
            return false;
    return true;
}

// The local disk, except that nothing under the folder can be deleted: a
// folder this process cannot clear (permission bits do not stop root).
class UndeletableFolder : public LocalFileSystemPosix
{
public:
    explicit UndeletableFolder(const std::string& root) : m_Root(root + "/") { GetFileSystem()->Mount(this); }
    ~UndeletableFolder() override { GetFileSystem()->Unmount(this); }
    bool Handles(const char* path) override { return std::string(path).rfind(m_Root, 0) == 0 || std::string(path) + "/" == m_Root; }
    bool Delete(FileSystemEntry&, bool) override { return false; }

private:
    std::string m_Root;
};
} // namespace CloudWebService
} // namespace TarvoEngine
