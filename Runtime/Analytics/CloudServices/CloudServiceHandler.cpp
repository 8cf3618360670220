#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"

#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PersistentDataPath.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// The job record of ReadFileAsync.
struct ReadFileRecord
{
    std::atomic<int32_t> refCount{ 1 };
    core::string name{ kMemCloudService };
    CloudServiceHandler* handler = nullptr;

    void Release()
    {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            DeleteWithLabel(this, kMemCloudService);
    }
};
} // namespace

bool IsUsableProjectId(const core::string& id)
{
    if (id.empty() || id == core::string(".") || id == core::string(".."))
        return false;
    for (char c : id)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

CloudServiceHandler::CloudServiceHandler(CloudWebServicesManager* owner, CloudServiceType type, const char* name)
    : manager(owner), serviceType(type)
{
    serviceName = name;
}

CloudServiceHandler::~CloudServiceHandler()
{
    Shutdown();
    DetachFromManager();
}

void CloudServiceHandler::DetachFromManager()
{
    if (manager != nullptr)
        manager->ForgetService(this);
    manager = nullptr;
}

void CloudServiceHandler::Release()
{
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemCloudService);
}

bool CloudServiceHandler::Initialize(const core::string& id, int32_t flags)
{
    if (initialized)
        return false;
    if (!IsUsableProjectId(id))
    {
        ErrorString(FormatString("CloudServiceHandler (%s): the project id \"%s\" cannot name the service folder.", serviceName.c_str(), id.c_str()).c_str());
        return false;
    }
    projectId = id;
    core::string base = GetPersistentDataPath();
    if (base.empty())
        base = GetTemporaryCachePath();
    if (base.empty())
    {
        ErrorString(FormatString("CloudServiceHandler (%s): there is no persistent data or cache folder to keep the service's files in.", serviceName.c_str()).c_str());
        return false;
    }
    serviceFolder = FormatString("%s%c%s%c%s%c%s", base.c_str(), '/', "Tarvo", '/', projectId.c_str(), '/', serviceName.c_str());
    archiveFolder = JoinPath(serviceFolder, core::string("ArchivedEvents"));
    if ((flags & kDeleteServiceFolder) != 0)
        DeletePathIfExists(serviceFolder, true);
    if ((flags & kDeleteArchiveFolder) != 0)
        DeletePathIfExists(archiveFolder, true);
    if (!DirectoryExists(archiveFolder))
        CreateDirectoryRecursive(archiveFolder);
    scheduler.Start();
    readBuffer = static_cast<char*>(MallocWithLabel(kReadBufferSize, 16, kMemCloudService));
    eventQueue.Init(archiveFolder, &scheduler);
    dispatcher.Init(archiveFolder, readBuffer, kReadBufferSize, &scheduler);
    eventQueue.SetListener(&dispatcher);
    if (manager != nullptr)
        manager->AddToUpdateList(this);
    initialized = true;
    return true;
}

bool CloudServiceHandler::Shutdown()
{
    if (!initialized)
        return false;
    initialized = false;
    if (manager != nullptr)
        manager->RemoveFromUpdateList(this);
    eventQueue.Shutdown();
    dispatcher.Shutdown();
    // Jobs still queued find their owners stopped.
    scheduler.Stop();
    FreeWithLabel(readBuffer, kMemCloudService);
    readBuffer = nullptr;
    for (Download* download : downloads)
        DeleteWithLabel(download, kMemCloudService);
    downloads.clear();
    return true;
}

bool CloudServiceHandler::Update()
{
    if (!initialized || serviceType == kCloudServiceEditor)
        return true;
    PollFrontDownload();
    eventQueue.UpdateTimer();
    dispatcher.Update();
    return false;
}

bool CloudServiceHandler::StartEventSession(const core::string& header, int32_t maxEventsInSession, int32_t sessionTimeout)
{
    return eventQueue.StartSession(header, maxEventsInSession, sessionTimeout);
}

bool CloudServiceHandler::PauseEventSession(bool flush) { return eventQueue.PauseSession(flush); }
bool CloudServiceHandler::StopEventSession() { return eventQueue.StopSession(); }
bool CloudServiceHandler::QueueEvent(SessionEvent* event) { return eventQueue.QueueEvent(event); }

bool CloudServiceHandler::FlushEvents()
{
    if (!initialized)
        return false;
    dispatcher.RequestDispatch();
    return eventQueue.FlushCurrentSession();
}

bool CloudServiceHandler::StartEventDispatcher(const DispatchConfig& config, const WWWRestHeaderMap* extraHeaders)
{
    dispatchConfig = config;
    if (extraHeaders != nullptr)
        for (const auto& header : *extraHeaders)
            dispatchClient.SetRequestHeader(header.first, header.second);
    return dispatcher.Configure(&dispatchConfig);
}

bool CloudServiceHandler::PauseEventDispatcher() { return dispatcher.Pause(); }
void CloudServiceHandler::ResetDispatchRetry() { dispatcher.ResetRetry(); }

bool CloudServiceHandler::SaveFile(const core::string& name, const void* data, size_t length)
{
    if (!initialized)
        return false;
    RestFileDownloader file;
    if (!file.SetFilePath(FilePath(name)))
        return false;
    const bool written = file.OnData(data, length) == length;
    // In place only when every byte was written.
    if (written)
        file.OnCompleted();
    else
        file.OnFailed();
    return written && !file.IsFailed();
}

bool CloudServiceHandler::ReadFile(const core::string& name, core::string& out)
{
    if (!initialized)
        return false;
    FileAccessor file;
    if (!file.OpenPath(MakeAbsolutePath(FilePath(name)).c_str(), kFileModeRead))
    {
        file.Close();
        return false;
    }
    const uint64_t size = file.Size();
    if (size == 0 || size > SIZE_MAX / 2)
    {
        file.Close();
        return false;
    }
    out.resize(static_cast<size_t>(size));
    uint64_t actual = 0;
    const bool read = file.Read(size, out.data(), actual) && actual == size;
    file.Close();
    return read;
}

bool CloudServiceHandler::ReadFileAsync(const core::string& name)
{
    if (!initialized)
        return false;
    ReadFileRecord* record = NewWithLabel<ReadFileRecord>(kMemCloudService);
    record->name = name;
    record->handler = this;
    if (scheduler.ScheduleJob(&ReadFileJob, record))
        return true;
    record->Release();
    return false;
}

void CloudServiceHandler::ReadFileJob(void* data)
{
    ReadFileRecord* record = static_cast<ReadFileRecord*>(data);
    CloudServiceHandler* handler = record->handler;
    core::string content(kMemCloudService);
    const bool read = handler->initialized && handler->ReadFile(record->name, content);
    if (handler->listener != nullptr)
        handler->listener->OnFileRead(record->name, content, read);
    record->Release();
}

bool CloudServiceHandler::StartDownload(const core::string& name, const core::string& url, const WWWRestHeaderMap* headers, const core::string& body)
{
    if (!initialized)
        return false;
    Download* download = NewWithLabel<Download>(kMemCloudService);
    download->client.SetUrl(url);
    download->name = name;
    if (!download->SetFilePath(FilePath(name)))
    {
        DeleteWithLabel(download, kMemCloudService);
        return false;
    }
    if (headers != nullptr)
        for (const auto& header : *headers)
            download->client.SetRequestHeader(header.first, header.second);
    download->postBody = body;
    downloads.push_back(download);
    if (downloads.size() == 1)
        StartRequest(*download);
    return true;
}

void CloudServiceHandler::StartRequest(Download& download)
{
    if (!download.postBody.empty())
        download.client.SetPostData(download.postBody.c_str(), download.postBody.size());
    download.client.Post();
}

void CloudServiceHandler::PollFrontDownload()
{
    if (downloads.empty())
        return;
    Download* front = downloads.front();
    front->client.Poll();
    if (!front->IsDone())
        return;
    front->changed = true;
    const core::string* etag = front->client.GetResponseHeader(core::string("ETag"));
    if (etag != nullptr && etag->size() <= kMaxETagLength)
    {
        front->etag = *etag;
        if (const core::string* sent = front->client.GetRequestHeader(core::string("If-None-Match")))
            front->changed = !(*sent == *etag);
    }
    if (listener != nullptr)
        listener->OnDownloadComplete(front->name, front->etag, front->changed, front->client.GetResponseCode());
    downloads.erase(downloads.begin());
    DeleteWithLabel(front, kMemCloudService);
    if (!downloads.empty())
        StartRequest(*downloads.front());
}
} // namespace CloudWebService
} // namespace TarvoEngine
