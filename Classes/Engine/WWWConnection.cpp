/*
 * Carries a transfer from creation to its end and turns the connection's messages into calls on
 * the engine's report table. WWWConnectionCreate makes the delegate with its request and
 * condition; WWWConnectionStart adds the body, the connection and its queue. The request pointer
 * doubles as the state of the transfer: while it is set the transfer is pending, and once it is
 * null the transfer is done. Finish, failure, cancellation and a manually handled redirect all end
 * in WWWConnectionSignalDone, which clears the request and wakes whoever sits in
 * WWWConnectionWait.
 */
#include "Classes/Engine/WWWConnection.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "Platform/Host/HostLog.h"
#include "Platform/Net/NetOperationQueue.h"

namespace
{
std::atomic<const WWWConnectionReports*> g_Reports{ nullptr };

// Guards both class names below.
std::mutex g_ClassNameMutex;
std::string g_DelegateClassName = "TarvoWWWConnectionDelegate";
std::string g_ProviderClassName = "TarvoWWWRequestDefaultProvider";

// Takes the name by reference so that the copy is made under the lock; a caller passing a copy
// would have read the string unguarded.
std::string ReadClassName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_ClassNameMutex);
    return name;
}

// The classes a configured name may stand for.
struct DelegateClass
{
    const char* name;
    std::shared_ptr<TarvoWWWConnectionDelegate> (*make)();
};
// Names are matched exactly, case included, and a new subclass needs a row here to be selectable.
// The second lambda converts to the base pointer itself, because a lambda only turns into the make
// pointer if its return type is the same.
const DelegateClass kDelegateClasses[] = {
    { "TarvoWWWConnectionDelegate", [] { return std::make_shared<TarvoWWWConnectionDelegate>(); } },
    { "TarvoWWWConnectionSelfSignedCertDelegate", [] { return std::shared_ptr<TarvoWWWConnectionDelegate>(std::make_shared<TarvoWWWConnectionSelfSignedCertDelegate>()); } },
};

struct ProviderClass
{
    const char* name;
    std::shared_ptr<NetMutableURLRequest> (*allocRequest)(const char* method, const NetURL& url, const NetHeaderFields* headers);
};
const ProviderClass kProviderClasses[] = {
    { "TarvoWWWRequestDefaultProvider", &TarvoWWWRequestDefaultProvider::AllocRequestForHTTPMethod },
};

// Callers load the table once and keep the pointer for the whole message, so a table removed
// halfway cannot turn null between a check and a call.
const WWWConnectionReports* Reports() { return g_Reports.load(std::memory_order_acquire); }

// The reports take 32-bit lengths, so larger values stop at the maximum: 3000000000 becomes
// 2147483647, where a plain cast would give a negative number.
int32_t ClampToInt32(uint64_t value) { return value > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(value); }
} // namespace

// Only the pointer is stored. The table has to outlive its removal as well, since a callback that
// has already loaded it goes on using it.
void SetWWWConnectionReports(const WWWConnectionReports* reports) { g_Reports.store(reports, std::memory_order_release); }

void SetWWWConnectionDelegateClassName(const char* name)
{
    std::lock_guard<std::mutex> lock(g_ClassNameMutex);
    g_DelegateClassName = name;
}

void SetWWWRequestProviderClassName(const char* name)
{
    std::lock_guard<std::mutex> lock(g_ClassNameMutex);
    g_ProviderClassName = name;
}

NetOperationQueue& GetWWWWebOperationQueue()
{
    // Allocated once and never deleted, so transfers still running at exit do not meet a destroyed
    // queue. With 8 processors the limit is 40 here and 8 for the file queue.
    static NetOperationQueue* queue = new NetOperationQueue("com.tarvo3d.WebOperationQueue", 5 * GetActiveProcessorCount());
    return *queue;
}

NetOperationQueue& GetWWWFileOperationQueue()
{
    static NetOperationQueue* queue = new NetOperationQueue("com.tarvo3d.FileOperationQueue", GetActiveProcessorCount());
    return *queue;
}

std::shared_ptr<TarvoWWWConnectionDelegate> TarvoWWWConnectionDelegate::NewDelegateWithURL(const NetURL& url, void* udata)
{
    std::string name = ReadClassName(g_DelegateClassName);
    for (const DelegateClass& candidate : kDelegateClasses)
        if (name == candidate.name)
        {
            std::shared_ptr<TarvoWWWConnectionDelegate> made = candidate.make();
            // The delegate already belongs to a shared_ptr here, which the later shared_from_this
            // calls depend on.
            made->InitWithURL(url, udata);
            return made;
        }
    HostAssertionFailure("You MUST subclass TarvoWWWConnectionDelegate");
    return nullptr;
}

std::shared_ptr<TarvoWWWConnectionDelegate> TarvoWWWConnectionDelegate::NewDelegateWithCStringURL(const char* url, void* udata)
{
    NetURL parsed;
    // A null URL is parsed as zero characters, which keeps strlen away from the null pointer.
    ParseNetURL(url, url != nullptr ? std::strlen(url) : 0, parsed);
    return NewDelegateWithURL(parsed, udata);
}

std::shared_ptr<NetMutableURLRequest> TarvoWWWConnectionDelegate::NewRequestForHTTPMethod(const char* method, const NetURL& url, const NetHeaderFields* headers)
{
    std::string name = ReadClassName(g_ProviderClassName);
    for (const ProviderClass& candidate : kProviderClasses)
        if (name == candidate.name)
            return candidate.allocRequest(method, url, headers);
    HostAssertionFailure("You MUST implement TarvoWWWRequestProvider protocol");
    return nullptr;
}

std::shared_ptr<NetMutableURLRequest> TarvoWWWRequestDefaultProvider::AllocRequestForHTTPMethod(const char* method, const NetURL& url, const NetHeaderFields* headers)
{
    std::shared_ptr<NetMutableURLRequest> request = std::make_shared<NetMutableURLRequest>();
    request->url = url;
    request->method = method;
    if (headers != nullptr)
        for (const auto& field : *headers)
            request->SetValueForHTTPHeaderField(field.second, field.first);
    return request;
}

void TarvoWWWConnectionDelegate::InitWithURL(const NetURL& url, void* udata)
{
    m_RetryCount = 0;
    // From here on m_Url carries no user information. WWWConnectionCreate builds the request from
    // it, so the credentials stay out of the request's URL and are only given in answer to a
    // challenge.
    m_Url = url.hasUser ? ExtractUserPassFromUrl(url) : url;
    m_UData = udata;
    if (EqualsIgnoringASCIICase(m_Url.scheme, "http"))
        HostLog("You are using download over http. Currently tarvo adds NSAllowsArbitraryLoads to Info.plist to simplify transition, but it will be removed soon. Please consider updating to https.");
}

NetURL TarvoWWWConnectionDelegate::ExtractUserPassFromUrl(const NetURL& url)
{
    m_User = url.user;
    m_Password = url.password;
    // Only the user information goes: the query stays with the URL.
    NetURL stripped = url;
    stripped.hasUser = false;
    stripped.user.clear();
    stripped.password.clear();
    return stripped;
}

std::shared_ptr<NetMutableURLRequest> TarvoWWWConnectionDelegate::GetRequest() const
{
    // Returns a shared copy made under the lock, so the caller's request stays alive even if
    // another thread clears the property right after.
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    return m_Request;
}

void TarvoWWWConnectionDelegate::SetRequest(std::shared_ptr<NetMutableURLRequest> request)
{
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    m_Request = std::move(request);
}

std::shared_ptr<NetURLConnection> TarvoWWWConnectionDelegate::GetConnection() const
{
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    return m_Connection;
}

void TarvoWWWConnectionDelegate::SetConnection(std::shared_ptr<NetURLConnection> connection)
{
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    m_Connection = std::move(connection);
}

std::shared_ptr<NetCondition> TarvoWWWConnectionDelegate::GetCondition() const
{
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    return m_Condition;
}

void TarvoWWWConnectionDelegate::SetCondition(std::shared_ptr<NetCondition> condition)
{
    std::lock_guard<std::mutex> lock(m_PropertyMutex);
    m_Condition = std::move(condition);
}

void TarvoWWWConnectionDelegate::StartConnection()
{
    std::shared_ptr<NetURLConnection> connection = GetConnection();
    // A delegate cancelled earlier is never started, though it is still marked as started.
    if (!m_ConnectionCancelled && connection)
        connection->Start();
    m_ConnectionStarted = true;
}

void TarvoWWWConnectionDelegate::CancelConnection()
{
    std::shared_ptr<NetURLConnection> connection = GetConnection();
    // A connection that was not started is not told to cancel; the flag set below is what keeps
    // StartConnection from starting it.
    if (m_ConnectionStarted && connection)
        connection->Cancel();
    m_ConnectionCancelled = true;
}

void TarvoWWWConnectionDelegate::Abort()
{
    WWWConnectionSignalDone(shared_from_this());
    CancelConnection();
}

void TarvoWWWConnectionDelegate::Cleanup()
{
    // Has to come first, as CancelConnection needs the connection that is cleared two steps later.
    CancelConnection();
    SetCondition(nullptr);
    SetConnection(nullptr);
    SetRequest(nullptr);
}

void TarvoWWWConnectionDelegate::HandleResponse(const NetURLResponse& response)
{
    // Stands for responses that are not HTTP, such as those of file URLs, which have no status
    // code of their own.
    m_Status = 200;
    const WWWConnectionReports* reports = Reports();
    if (response.isHTTP)
    {
        m_Status = response.statusCode;
        const char* statusText = LocalizedStringForStatusCode(m_Status);
        char statusLine[256];
        std::snprintf(statusLine, sizeof(statusLine), "Status: HTTP/1.1 %d %s\n", static_cast<int>(m_Status), statusText);
        m_ResponseHeader.clear();
        m_ResponseHeader.reserve(1024);
        m_ResponseHeader += statusLine;
        for (const auto& field : response.allHeaderFields)
            m_ResponseHeader += field.first + ": " + field.second + "\n";
        m_HasResponseHeader = true;
        bool redirect = m_Status >= 300 && m_Status <= 399;
        // 0 means that no length is known. A 200 with 500 expected bytes gives 500; a 302 with the
        // same length gives 0, since the body of a redirect is not the content asked for, and so
        // does a negative length.
        m_EstimatedLength = response.expectedContentLength <= 0 || redirect ? 0 : static_cast<uint64_t>(response.expectedContentLength);
        // An error status does not end the transfer. A 404 calls failure and then response, and
        // its body still arrives through DidReceiveData.
        if (m_Status >= 400 && reports != nullptr)
            reports->failure(m_UData, static_cast<int32_t>(m_Status), statusText);
    }
    if (reports != nullptr)
        reports->response(m_UData, static_cast<int32_t>(m_Status), ClampToInt32(m_EstimatedLength), m_HasResponseHeader ? m_ResponseHeader.c_str() : nullptr);
}

// False leaves the challenge unanswered, so the caller goes on to the stored credentials.
bool TarvoWWWConnectionDelegate::HandleAuthenticationChallenge(NetURLConnection&, NetAuthenticationChallenge&) { return false; }

// Accepts no certificate by itself: server trust challenges get the default handling before this
// hook is reached.
bool TarvoWWWConnectionSelfSignedCertDelegate::HandleAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge)
{
    return TarvoWWWConnectionDelegate::HandleAuthenticationChallenge(connection, challenge);
}

// Returning true lets the connection follow the redirect. With manual handling the redirect is
// reported as the transfer's final response instead, and the transfer ends here.
bool TarvoWWWConnectionDelegate::WillSendRequest(NetURLConnection&, NetMutableURLRequest& proposed, const NetURLResponse& redirectResponse)
{
    if (!m_ManuallyHandleRedirect)
        return true;
    NetURLResponse reported = redirectResponse;
    if (redirectResponse.isHTTP)
    {
        bool replaced = false;
        for (auto& field : reported.allHeaderFields)
            if (EqualsIgnoringASCIICase(field.first, "Location"))
            {
                // The server may send a relative Location such as "/b". The proposed request
                // already holds the resolved URL, so the engine gets an absolute one.
                field.second = proposed.url.AbsoluteString();
                replaced = true;
            }
        if (!replaced)
            reported.allHeaderFields.emplace_back("Location", proposed.url.AbsoluteString());
    }
    HandleResponse(reported);
    // No finished report is sent on this path; the engine learns of the end through
    // WWWConnectionIsDone or WWWConnectionWait.
    WWWConnectionSignalDone(shared_from_this());
    CancelConnection();
    return false;
}

void TarvoWWWConnectionDelegate::DidReceiveResponse(NetURLConnection&, const NetURLResponse& response) { HandleResponse(response); }

void TarvoWWWConnectionDelegate::DidReceiveData(NetURLConnection&, const uint8_t* bytes, size_t length)
{
    if (const WWWConnectionReports* reports = Reports())
        reports->data(m_UData, bytes, ClampToInt32(length), ClampToInt32(m_EstimatedLength));
}

void TarvoWWWConnectionDelegate::DidFailWithError(NetURLConnection&, const NetError& error)
{
    if (const WWWConnectionReports* reports = Reports())
    {
        // A failed transfer reports failure first and finished after it, so finished alone does
        // not mean success.
        reports->failure(m_UData, error.code, error.localizedDescription.c_str());
        reports->finished(m_UData);
    }
    // Comes after the reports, so a thread woken by it, or one that polls WWWConnectionIsDone,
    // finds the engine already told of the outcome.
    WWWConnectionSignalDone(shared_from_this());
}

void TarvoWWWConnectionDelegate::DidFinishLoading(NetURLConnection&)
{
    if (const WWWConnectionReports* reports = Reports())
        reports->finished(m_UData);
    WWWConnectionSignalDone(shared_from_this());
}

void TarvoWWWConnectionDelegate::DidSendBodyData(NetURLConnection&, int64_t, int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite)
{
    if (const WWWConnectionReports* reports = Reports())
        reports->sentData(m_UData, totalBytesWritten, totalBytesExpectedToWrite);
}

void TarvoWWWConnectionDelegate::WillSendRequestForAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge)
{
    // Server trust is settled before the hook and the retry count, so a certificate check does not
    // use up the one attempt with credentials.
    if (challenge.GetAuthenticationMethod() == kNetAuthenticationMethodServerTrust)
    {
        challenge.PerformDefaultHandling();
        return;
    }
    if (HandleAuthenticationChallenge(connection, challenge))
        return;
    // Counts only challenges the hook left open. The first may be answered with the stored user
    // and password; a second means they were refused, and cancelling then avoids offering the same
    // pair forever.
    ++m_RetryCount;
    // Credentials travel over https only: over plain http they would be
    // readable on the way.
    if (m_RetryCount == 1 && m_Url.IsHTTPS() && !m_User.empty() && !m_Password.empty())
    {
        challenge.UseCredential(NetURLCredential{ m_User, m_Password });
        return;
    }
    challenge.Cancel();
}

WWWConnectionRef WWWConnectionCreate(void* udata, const char* method, const NetHeaderFields* headers, const char* url)
{
    WWWConnectionRef delegate = TarvoWWWConnectionDelegate::NewDelegateWithCStringURL(url, udata);
    if (!delegate)
        return nullptr;
    // If no provider matches, the request is null and the delegate counts as done from the start:
    // WWWConnectionStart returns at once and WWWConnectionWait does not block.
    delegate->SetRequest(TarvoWWWConnectionDelegate::NewRequestForHTTPMethod(method, delegate->GetURL(), headers));
    delegate->SetCondition(std::make_shared<NetCondition>());
    return delegate;
}

void WWWConnectionStart(const WWWConnectionRef& delegate, const void* body, uint64_t bodyLength, bool synchronous, uint64_t timeoutSeconds)
{
    // The local pointer keeps the request alive to the end of this function, even if a cancel
    // clears the delegate's property meanwhile. A delegate cancelled before its start has no
    // request left and stops here.
    std::shared_ptr<NetMutableURLRequest> request = delegate->GetRequest();
    if (!request)
        return;
    if (body != nullptr && static_cast<uint32_t>(bodyLength) != 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        // Copies the body, so the caller's buffer is not needed after this call.
        request->body.assign(bytes, bytes + static_cast<uint32_t>(bodyLength));
        request->SetValueForHTTPHeaderField(std::to_string(static_cast<int32_t>(bodyLength)), "Content-Length");
    }
    request->timeoutInterval = static_cast<double>(timeoutSeconds);
    // Body, headers and timeout are filled in above because the connection is created from the
    // request as it stands here.
    std::shared_ptr<NetURLConnection> connection = NetURLConnection::Create(*request, delegate);
    delegate->SetConnection(connection);
    // The queue is chosen before the start, so that it is in place when the first message arrives.
    connection->SetDelegateQueue(request->url.IsFileURL() ? &GetWWWFileOperationQueue() : &GetWWWWebOperationQueue());
    delegate->StartConnection();
    if (synchronous)
    {
        delegate->SetManuallyHandleRedirect(true);
        WWWConnectionWait(delegate);
    }
}

void WWWConnectionSignalDone(const WWWConnectionRef& delegate)
{
    // The condition is fetched before it is cleared. A second call finds none and returns without
    // a broadcast, so a cancel after the finish does no harm.
    std::shared_ptr<NetCondition> condition = delegate->GetCondition();
    delegate->SetRequest(nullptr);
    delegate->SetCondition(nullptr);
    if (!condition)
        return;
    // The request was cleared before this lock is taken. A waiter that saw it set is therefore
    // already inside Wait and gets the broadcast, and a later one sees null; no wakeup is lost.
    condition->Lock();
    condition->Broadcast();
    condition->Unlock();
}

void WWWConnectionWait(const WWWConnectionRef& delegate)
{
    // The local copy keeps the condition alive while WWWConnectionSignalDone clears the property.
    // A missing condition means the transfer has already ended.
    std::shared_ptr<NetCondition> condition = delegate->GetCondition();
    if (!condition)
        return;
    condition->Lock();
    // Checked in a loop, since a wait may wake without the transfer being done.
    while (delegate->GetRequest())
        condition->Wait();
    condition->Unlock();
}

bool WWWConnectionIsDone(const WWWConnectionRef& delegate) { return !delegate->GetRequest(); }

void WWWConnectionCancel(const WWWConnectionRef& delegate)
{
    // Cancelling does not depend on a message from the connection to end the wait; the signal
    // below does that directly.
    delegate->CancelConnection();
    WWWConnectionSignalDone(delegate);
}

// A null reference is accepted. Others that share the delegate keep it alive past the reset, but
// without request, connection or condition.
void WWWConnectionDestroy(WWWConnectionRef& delegate)
{
    if (delegate)
        delegate->Cleanup();
    delegate.reset();
}
