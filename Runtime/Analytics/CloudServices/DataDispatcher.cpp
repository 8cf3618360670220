/*
 * Sends one session at a time as a chain of jobs and callbacks. A session comes from
 * OnSessionReady or from the archive walk in DispatchNext; DispatchSession makes it current and
 * SendBatch posts its first batch. Update polls the client, OnRestDownloaderDone then either
 * starts a wait or posts BatchSentJob, which removes the handled events and sends the next batch
 * or finishes the session and walks on. While current is set no other session is taken from the
 * archive, and while ready is false a new session is left on disk. Init must come before
 * Configure, and Configure before anything is sent.
 */
#include "Runtime/Analytics/CloudServices/DataDispatcher.h"

#include <ctime>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudServices/RestClient.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Core/Hashing/SpookyHash.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// The object form is one JSON object holding the header and an event array, the line form puts
// each event on a line of its own, and the raw form sends a single event unchanged to a URL taken
// from the group text.
enum : int32_t { kObjectForm = 1, kLineForm = 2, kRawForm = 3 };

// The wait when no retry interval is configured.
const uint32_t kDefaultRetrySeconds = 60;

uint32_t SecondsSinceStartup()
{
    return static_cast<uint32_t>(GetTimeSinceStartup());
}

// Looks at the first and last characters only and does not parse: "{x}" passes, while "[1]", a
// lone "{" and a line with trailing blanks fail.
bool IsValidEvent(const core::string& text)
{
    return !text.empty() && text[0] == '{' && text[text.size() - 1] == '}';
}

// A server's "try again later" among the 4xx codes.
bool IsRetriedClientError(uint32_t status)
{
    return status == 408 || status == 429;
}

core::string Number(size_t value)
{
    return FormatString("%u", static_cast<unsigned>(value));
}
} // namespace

DataDispatcher::DataDispatcher(IRestClient* restClient)
    : client(restClient)
{
    downloader.SetListener(this);
}

bool DataDispatcher::Init(const core::string& folder, char* buffer, size_t size, ICloudJobScheduler* jobScheduler)
{
    if (GetState() != kStopped)
        return false;
    archiveFolder = folder;
    readBuffer = buffer;
    readBufferSize = size;
    scheduler = jobScheduler;
    current = nullptr;
    ownContainer.Reset();
    ownContainer.archiveFolder = folder;
    activeFolderName.clear();
    client->SetDownloader(&downloader);
    // Stored last, so a thread that reads the idle state also sees the fields set above.
    state.store(kIdle);
    return true;
}

bool DataDispatcher::Shutdown()
{
    if (GetState() == kStopped)
        return false;
    // A job already queued that runs after this finds the dispatcher not running; with the
    // scheduler gone, Post does nothing.
    state.store(kStopped);
    scheduler = nullptr;
    return true;
}

bool DataDispatcher::Configure(const DispatchConfig* newConfig)
{
    const int32_t now = GetState();
    if (now == kStopped)
        return false;
    // A running dispatcher keeps its present config pointer and newConfig is not taken; Pause
    // comes first when another one is to be used.
    if (now == kRunning)
        return true;
    config = newConfig;
    endpointMissing = false;
    state.store(kRunning);
    // With a session current, the chain goes on from the next poll or the end of its wait, so no
    // walk is started.
    if (current == nullptr)
        Post(&DispatchNextJob);
    return true;
}

bool DataDispatcher::Pause()
{
    int32_t running = kRunning;
    // The exchange succeeds from running alone, so a stopped dispatcher cannot become idle here.
    // The current session, its request and any wait are left as they are.
    return state.compare_exchange_strong(running, kIdle);
}

void DataDispatcher::ResetRetry()
{
    retryIndex = 0;
    // The wait keeps its start. With intervals 5, 30, 120, a wait of 120 begun at second 100 now
    // ends at 105, or at the next Update if that has passed.
    if (waitSeconds.load() != 0)
        waitSeconds.store(config != nullptr && !config->retryIntervals.empty() ? config->retryIntervals[0] : kDefaultRetrySeconds);
}

void DataDispatcher::RequestDispatch()
{
    if (GetState() != kStopped)
        Post(&DispatchNextJob);
}

void DataDispatcher::Post(CloudJobFunction job)
{
    if (scheduler != nullptr)
        scheduler->ScheduleJob(job, this);
}

void DataDispatcher::Update()
{
    if (!IsRunning())
        return;
    if (client->NeedsPolling())
        client->Poll();
    const uint32_t wait = waitSeconds.load();
    // The unsigned difference survives a wrap of the counter, and the signed comparison keeps a
    // start slightly ahead of the clock from ending the wait. Start 500 and wait 60 give 59 at
    // second 559, still waiting, and 60 at 560.
    if (wait != 0 && static_cast<int32_t>(SecondsSinceStartup() - waitStart.load()) >= static_cast<int32_t>(wait))
    {
        // Cleared before posting, so the next frame does not queue a second retry for the same
        // wait.
        waitSeconds.store(0);
        Post(&RetrySendJob);
    }
}

void DataDispatcher::OnSessionCreated(SessionContainer* session)
{
    activeFolderName = session->folderName;
}

void DataDispatcher::OnSessionReady(SessionContainer* session)
{
    // Cleared even when the session is not sent now, so that a later walk no longer stops at its
    // folder.
    activeFolderName.clear();
    if (ready.load() && !endpointMissing)
        DispatchSession(*session);
}

void DataDispatcher::OnRestDownloaderDone(RestDownloader* done)
{
    if (!IsRunning())
        return;
    const uint32_t status = client->GetResponseCode();
    // A 4xx other than 408 and 429 is final: it takes the same path as a success, and the batch is
    // dropped rather than repeated.
    const bool clientError = status >= 400 && status <= 499 && !IsRetriedClientError(status);
    if (done->IsFailed() && !clientError)
    {
        const std::vector<uint32_t>& intervals = config->retryIntervals;
        // The index moves before it is read and stops at the last entry: intervals 5, 30, 120 give
        // waits of 30, 120, 120. A single entry is used every time.
        if (retryIndex + 1 < intervals.size())
            ++retryIndex;
        waitStart.store(SecondsSinceStartup());
        waitSeconds.store(intervals.empty() ? kDefaultRetrySeconds : intervals[retryIndex]);
        return;
    }
    waitSeconds.store(0);
    retryIndex = 0;
    Post(&BatchSentJob);
}

bool DataDispatcher::HasExpired(uint32_t startTime) const
{
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t expiry = static_cast<uint32_t>(config->archivedSessionExpiry);
    // An expiry of 0 turns expiry off, and a start of 0 or in the future never expires, which also
    // keeps the subtraction from wrapping. With an expiry of 100 and now at 1000, a start of 900
    // has expired and 901 has not.
    return expiry != 0 && startTime >= 1 && startTime <= now && now - startTime >= expiry;
}

void DataDispatcher::KeepArchived(SessionContainer& session)
{
    endpointMissing = true;
    // Writes back what earlier batches left over. Callers do this before ReleaseCurrent, which
    // resets the container.
    session.SaveEvents();
}

void DataDispatcher::ReleaseCurrent()
{
    if (current != nullptr)
        current->Reset();
    current = nullptr;
}

// True means a request was sent or is held for a pause; the session then stays current until a
// later job releases it. False means it has been dealt with and current is null again.
bool DataDispatcher::DispatchSession(SessionContainer& session)
{
    if (!IsRunning())
        return false;
    ready.store(false);
    session.inUse = true;
    session.dispatching = true;
    current = &session;
    const BatchOutcome outcome = SendBatch(session);
    if (outcome == kBatchSent)
        return true;
    if (outcome == kNothingToSend)
        DeleteArchived(session, session.folderName);
    else
        KeepArchived(session);
    ReleaseCurrent();
    ready.store(true);
    return false;
}

void DataDispatcher::DispatchNextJob(void* data)
{
    static_cast<DataDispatcher*>(data)->DispatchNext();
}

void DataDispatcher::DispatchNext()
{
    // Sessions that end without a request are handled in this loop. One whose folder resists
    // deletion is in deleteFailures by then and is not loaded again, so it cannot keep the loop
    // going.
    while (current == nullptr)
    {
        if (IsRunning() && !endpointMissing && FindNextArchived())
        {
            DispatchSession(ownContainer);
            continue;
        }
        ready.store(true);
        // Running out of work ends the run of back-to-back requests.
        continuousRequests = 0;
        return;
    }
}

bool DataDispatcher::DeleteArchived(SessionContainer& container, const core::string& name)
{
    // A session without a folder has nothing to delete and counts as deleted.
    if (name.empty())
        return true;
    if (container.DeleteFolder(name))
    {
        deleteFailures.erase(name);
        return true;
    }
    ++deleteFailures[name];
    return false;
}

bool DataDispatcher::FindNextArchived()
{
    // The second walk lists the folder afresh, which gives failed deletions another try and finds
    // folders added since the first.
    for (int walk = 0; walk < 2; ++walk)
    {
        PathSet listing;
        if (!GetFolderContentsAtPath(archiveFolder, listing, kPathAbsolute) || listing.empty())
            return false;
        for (const core::string& path : listing)
        {
            const core::string name = GetLastPathComponent(path);
            // Ends the walk rather than skipping: folders listed after the one still being
            // recorded are not looked at.
            if (!activeFolderName.empty() && name == activeFolderName)
                return false;
            // A name gets in here after a failed deletion, when its content is no longer wanted,
            // so it is never loaded or sent again.
            if (deleteFailures.find(name) != deleteFailures.end())
            {
                DeleteArchived(ownContainer, name);
                continue;
            }
            ownContainer.Reset();
            // The age comes from the folder name, so no file is read. If the deletion fails, later
            // walks take the branch above and the session is counted once.
            if (HasExpired(SessionContainer::StartTimeOf(SessionContainer::SessionIdOf(name))))
            {
                ++expiredSessionsDropped;
                DeleteArchived(ownContainer, name);
                continue;
            }
            // deleteFailures lives in memory; the marker on disk is what stops a second delivery
            // after a restart.
            if (ownContainer.HasDeliveredMarker(name))
            {
                DeleteArchived(ownContainer, name);
                continue;
            }
            if (ownContainer.Load(name, readBuffer, readBufferSize))
                return true;
            DeleteArchived(ownContainer, name);
        }
    }
    return false;
}

int32_t DataDispatcher::FormOf(const SessionContainer& session) const
{
    return session.groupText.empty() ? config->protocol : static_cast<int32_t>(StringToInt(session.groupText.c_str()));
}

// Leaves batchCount plus skippedInBatch equal to n, the number BatchSentJob later removes. For the
// events {"a":1}, nope, {"b":2} the object form gives "events":[{"a":1},{"b":2}] with a batchCount
// of 2 and a skippedInBatch of 1.
void DataDispatcher::BuildBody(int32_t form, const core::string& header, const SessionContainer::EventList& events, size_t n)
{
    body.clear();
    batchCount = 0;
    skippedInBatch = 0;
    if (form == kObjectForm)
    {
        body += '{';
        if (!header.empty())
            body += FormatString("\"%s\":", config->headerName.c_str()) + header + ",";
        body += FormatString("\"%s\":[", config->eventsName.c_str());
    }
    else if (!header.empty())
    {
        body += FormatString("{\"%s\":", config->commonName.c_str()) + header + "}\n";
    }
    for (size_t i = 0; i < n; ++i)
    {
        const core::string& text = events[i]->text;
        if (!IsValidEvent(text))
        {
            ++skippedInBatch;
            continue;
        }
        // Tests the events written, not i, so a skipped first event leaves no leading comma.
        if (form == kObjectForm && batchCount != 0)
            body += ',';
        body += text;
        if (form != kObjectForm)
            body += '\n';
        ++batchCount;
    }
    if (form == kObjectForm)
        body += "]}";
}

DataDispatcher::BatchOutcome DataDispatcher::SendBatch(SessionContainer& session)
{
    const int32_t form = FormOf(session);
    core::string url(kMemCloudService);
    for (;;)
    {
        // A limit of 0 puts all remaining events into one request.
        size_t n = session.events.size();
        if (config->maxEventsPerRequest != 0 && static_cast<size_t>(config->maxEventsPerRequest) < n)
            n = static_cast<size_t>(config->maxEventsPerRequest);
        if (n == 0)
            return kNothingToSend;
        if (form == kRawForm)
        {
            const size_t bar = session.groupText.find('|');
            url = bar != core::string::npos && bar + 1 < session.groupText.size() ? session.groupText.substr(bar + 1) : session.groupText;
            // Raw events are not checked for braces, so none is skipped.
            body = session.events[0]->text;
            batchCount = 1;
            skippedInBatch = 0;
            break;
        }
        url = form == kObjectForm ? config->objectFormUrl : config->lineFormUrl;
        BuildBody(form, session.header, session.events, n);
        if (skippedInBatch < n)
            break;
        // Only invalid lines: dropped unsent.
        session.RemoveFirstEvents(n);
    }
    // Tested after the loop, so leading batches of invalid events are dropped even without an
    // endpoint.
    if (url.empty())
        return kNoEndpoint;
    client->SetUrl(url);
    PrepareRequest();
    ++continuousRequests;
    // With a limit of 20, the 21st request in a row is held. It is fully prepared by now, and the
    // count restarts at 1 because it opens the next run.
    if (config->maxContinuousRequests != 0 && continuousRequests > config->maxContinuousRequests && config->continuousRequestPause != 0)
    {
        // Held: the retry job sends it when the pause, counted from now, ends.
        waitStart.store(SecondsSinceStartup());
        // Stored after waitStart: Update, on the main thread, reads the wait first, and a nonzero
        // wait must find its own start.
        waitSeconds.store(static_cast<uint32_t>(config->continuousRequestPause));
        continuousRequests = 1;
    }
    else
    {
        Send();
    }
    return kBatchSent;
}

// Sets what stays the same over all attempts of a batch, so a repeat carries the same
// data_block_id. Send adds the two headers that change.
void DataDispatcher::PrepareRequest()
{
    attempts = 0;
    client->SetRequestHeader(core::string("Accept"), core::string("*/*"));
    client->SetRequestHeader(core::string("Content-Type"), core::string("application/json"));
    client->SetRequestHeader(core::string("event_count"), Number(batchCount));
    client->SetPostData(body.c_str(), body.size());
    Hash128 hash;
    SpookyHash128(body.c_str(), body.size(), &hash.u64[0], &hash.u64[1]);
    client->SetRequestHeader(core::string("data_block_id"), Hash128ToString(hash));
    client->SetRequestHeader(core::string("expired_session_dropped"), Number(static_cast<size_t>(expiredSessionsDropped)));
    // The count is reported with one batch and starts over; retries of that batch leave the header
    // as it is.
    expiredSessionsDropped = 0;
}

void DataDispatcher::Send()
{
    ++attempts;
    client->SetRequestHeader(core::string("data_retry_count"), Number(attempts));
    client->SetRequestHeader(core::string("continuous_request"), Number(static_cast<size_t>(continuousRequests)));
    client->Post();
}

void DataDispatcher::RetrySendJob(void* data)
{
    DataDispatcher& self = *static_cast<DataDispatcher*>(data);
    if (!self.IsRunning())
        return;
    if (self.current == nullptr)
    {
        // A deletion report that failed or was held is sent again.
        if (!self.ready.load())
            self.Send();
        return;
    }
    // The session can pass its expiry during the wait, so its age is checked again before the
    // batch is repeated.
    if (!self.HasExpired(self.current->startTime))
    {
        self.Send();
        return;
    }
    ++self.expiredSessionsDropped;
    if (self.FinishSession() != kFinishReporting)
        self.DispatchNext();
}

void DataDispatcher::BatchSentJob(void* data)
{
    DataDispatcher& self = *static_cast<DataDispatcher*>(data);
    SessionContainer* session = self.current;
    if (session != nullptr)
        session->RemoveFirstEvents(self.batchCount + self.skippedInBatch);
    if (!self.IsRunning())
    {
        if (session != nullptr)
        {
            // The unsent rest goes back to its folder for the next walk.
            if (session->events.empty())
                self.DeleteArchived(*session, session->folderName);
            else
                session->SaveEvents();
            self.ReleaseCurrent();
            self.ready.store(true);
        }
        return;
    }
    if (session != nullptr)
    {
        const BatchOutcome outcome = self.SendBatch(*session);
        if (outcome == kBatchSent)
            return;
        if (outcome == kNoEndpoint)
        {
            self.KeepArchived(*session);
            self.ReleaseCurrent();
            self.ready.store(true);
            return;
        }
        // When a deletion report went out, its answer brings this job back with no current
        // session, and the walk resumes then.
        if (self.FinishSession() == kFinishReporting)
            return;
    }
    self.DispatchNext();
}

DataDispatcher::FinishOutcome DataDispatcher::FinishSession()
{
    SessionContainer& session = *current;
    if (DeleteArchived(session, session.folderName))
    {
        ReleaseCurrent();
        ready.store(true);
        return kFinishDeleted;
    }
    // Written before the report is tried, while the session still has its folder name.
    session.WriteDeliveredMarker(session.folderName);
    return ReportDeleteFailure(session);
}

DataDispatcher::FinishOutcome DataDispatcher::ReportDeleteFailure(SessionContainer& session)
{
    deleteFailures[session.folderName] = 1;
    skippedInBatch = 0;
    const int32_t form = FormOf(session);
    const core::string& url = form == kObjectForm ? config->objectFormUrl : config->lineFormUrl;
    if (form == kRawForm || url.empty())
    {
        // No request: the "d" marker stays and later walks retry the
        // deletion.
        ReleaseCurrent();
        ready.store(true);
        return kFinishUndeletable;
    }
    // Built before ReleaseCurrent, because it takes the folder name and the deletion results from
    // the session.
    DataErrorEvent error(archiveFolder, session.folderName, session.eventsDeleted, session.eventsLocked, session.headerDeleted,
        session.headerLocked);
    SessionEvent* event = SessionEvent::Create();
    event->text = error.ToJson(0, core::string());
    SessionContainer::EventList one;
    one.push_back(event);
    BuildBody(form, core::string(), one, 1);
    // Released after BuildBody, which reads the event's text.
    event->Release();
    ReleaseCurrent();
    // Not ready while the report is in flight: a session that arrives
    // meanwhile stays archived, so the report's request is not replaced.
    client->SetUrl(url);
    PrepareRequest();
    Send();
    return kFinishReporting;
}
} // namespace CloudWebService
} // namespace TarvoEngine
