#pragma once
// The shell's side of every web transfer: the connection delegate that owns
// one URL connection and answers its messages by calling the engine's
// reports, the request provider that builds the request, and the plain
// functions through which the engine creates, starts, waits for, cancels and
// destroys a connection. Transfers run on two named operation queues, one
// for web URLs and one for file URLs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include "Platform/Net/NetCondition.h"
#include "Platform/Net/NetURLConnection.h"

// The engine's report entry points, installed by the network module (the
// shell lies below it). Each takes the connection's user data first.
struct WWWConnectionReports
{
    void (*response)(void* udata, int32_t status, int32_t expectedLength, const char* headerText);
    void (*data)(void* udata, const void* bytes, int32_t length, int32_t expectedLength);
    void (*sentData)(void* udata, int64_t totalBytesSent, int64_t totalBytesExpected);
    void (*failure)(void* udata, int32_t code, const char* message);
    void (*finished)(void* udata);
};
// Null removes them; reports then go nowhere.
void SetWWWConnectionReports(const WWWConnectionReports* reports);

class TarvoWWWConnectionDelegate : public NetURLConnectionDelegate, public std::enable_shared_from_this<TarvoWWWConnectionDelegate>
{
public:
    // A new delegate of the configured class, made with InitWithURL; null
    // (after the assertion message) when that class is not this one or a
    // subclass.
    static std::shared_ptr<TarvoWWWConnectionDelegate> NewDelegateWithURL(const NetURL& url, void* udata);
    static std::shared_ptr<TarvoWWWConnectionDelegate> NewDelegateWithCStringURL(const char* url, void* udata);
    // A request of the configured provider; null (after the assertion
    // message) when the provider class is unknown.
    static std::shared_ptr<NetMutableURLRequest> NewRequestForHTTPMethod(const char* method, const NetURL& url, const NetHeaderFields* headers);

    void InitWithURL(const NetURL& url, void* udata);
    // Keeps the user name and password aside and returns the URL without them.
    NetURL ExtractUserPassFromUrl(const NetURL& url);
    void StartConnection();
    void CancelConnection();
    void Abort();
    void Cleanup();
    void HandleResponse(const NetURLResponse& response);
    // Subclasses may answer a challenge here; returns whether they did.
    virtual bool HandleAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge);

    bool WillSendRequest(NetURLConnection& connection, NetMutableURLRequest& proposed, const NetURLResponse& redirectResponse) override;
    void DidReceiveResponse(NetURLConnection& connection, const NetURLResponse& response) override;
    void DidReceiveData(NetURLConnection& connection, const uint8_t* bytes, size_t length) override;
    void DidFailWithError(NetURLConnection& connection, const NetError& error) override;
    void DidFinishLoading(NetURLConnection& connection) override;
    void DidSendBodyData(NetURLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) override;
    void WillSendRequestForAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge) override;

    // The properties the engine reads and clears from other threads.
    std::shared_ptr<NetMutableURLRequest> GetRequest() const;
    void SetRequest(std::shared_ptr<NetMutableURLRequest> request);
    std::shared_ptr<NetURLConnection> GetConnection() const;
    void SetConnection(std::shared_ptr<NetURLConnection> connection);
    std::shared_ptr<NetCondition> GetCondition() const;
    void SetCondition(std::shared_ptr<NetCondition> condition);

    const NetURL& GetURL() const { return m_Url; }
    const std::string& GetUser() const { return m_User; }
    const std::string& GetPassword() const { return m_Password; }
    void* GetUData() const { return m_UData; }
    void SetManuallyHandleRedirect(bool manually) { m_ManuallyHandleRedirect = manually; }

private:
    void* m_UData = nullptr;
    mutable std::mutex m_PropertyMutex;
    std::shared_ptr<NetMutableURLRequest> m_Request;
    std::shared_ptr<NetURLConnection> m_Connection;
    NetURL m_Url;
    std::string m_User;
    std::string m_Password;
    std::string m_ResponseHeader;
    bool m_HasResponseHeader = false;
    int64_t m_Status = 0;
    uint64_t m_EstimatedLength = 0;
    int32_t m_RetryCount = 0;
    bool m_ConnectionStarted = false;
    bool m_ConnectionCancelled = false;
    bool m_ManuallyHandleRedirect = false;
    std::shared_ptr<NetCondition> m_Condition;
};

// Behaves as the base: every challenge that reaches its hook is deferred.
class TarvoWWWConnectionSelfSignedCertDelegate : public TarvoWWWConnectionDelegate
{
public:
    bool HandleAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge) override;
};

// Builds the request: URL, method and every header field.
struct TarvoWWWRequestDefaultProvider
{
    static std::shared_ptr<NetMutableURLRequest> AllocRequestForHTTPMethod(const char* method, const NetURL& url, const NetHeaderFields* headers);
};

// The class settings, read at each use.
void SetWWWConnectionDelegateClassName(const char* name); // "TarvoWWWConnectionDelegate"
void SetWWWRequestProviderClassName(const char* name);    // "TarvoWWWRequestDefaultProvider"

// The queues, made on first use: "com.tarvo3d.WebOperationQueue" (five
// transfers per processor) and "com.tarvo3d.FileOperationQueue" (one).
NetOperationQueue& GetWWWWebOperationQueue();
NetOperationQueue& GetWWWFileOperationQueue();

typedef std::shared_ptr<TarvoWWWConnectionDelegate> WWWConnectionRef;

WWWConnectionRef WWWConnectionCreate(void* udata, const char* method, const NetHeaderFields* headers, const char* url);
void WWWConnectionStart(const WWWConnectionRef& delegate, const void* body, uint64_t bodyLength, bool synchronous, uint64_t timeoutSeconds);
void WWWConnectionWait(const WWWConnectionRef& delegate);
bool WWWConnectionIsDone(const WWWConnectionRef& delegate);
void WWWConnectionCancel(const WWWConnectionRef& delegate);
// Cleans the delegate up and drops the caller's reference.
void WWWConnectionDestroy(WWWConnectionRef& delegate);
void WWWConnectionSignalDone(const WWWConnectionRef& delegate);
