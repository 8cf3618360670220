#pragma once
// One transfer of a request, run on an operation queue's worker and reported
// to a delegate there, message by message in order. HTTP and HTTPS go
// through libcurl (one easy handle per transfer; peer and host verification
// always on); file URLs are read from disk. Redirects are followed here, at
// most 20, http and https only, each target put to the delegate and checked
// by the transport policy before its lookup. After Cancel returns no message
// is running or will be sent.
#include <atomic>
#include <memory>
#include <mutex>
#include "Platform/Net/NetURLTypes.h"

class NetOperationQueue;
class NetURLConnection;

class NetURLConnectionDelegate
{
public:
    virtual ~NetURLConnectionDelegate() = default;
    // A redirect: return false to stop the transfer (no further message).
    // The proposed request may be changed.
    virtual bool WillSendRequest(NetURLConnection& connection, NetMutableURLRequest& proposed, const NetURLResponse& redirectResponse) = 0;
    virtual void DidReceiveResponse(NetURLConnection& connection, const NetURLResponse& response) = 0;
    virtual void DidReceiveData(NetURLConnection& connection, const uint8_t* bytes, size_t length) = 0;
    virtual void DidFailWithError(NetURLConnection& connection, const NetError& error) = 0;
    virtual void DidFinishLoading(NetURLConnection& connection) = 0;
    virtual void DidSendBodyData(NetURLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) = 0;
    virtual void WillSendRequestForAuthenticationChallenge(NetURLConnection& connection, NetAuthenticationChallenge& challenge) = 0;
};

class NetURLConnection : public std::enable_shared_from_this<NetURLConnection>
{
public:
    // Made not started; the connection holds its delegate until the
    // transfer has ended.
    static std::shared_ptr<NetURLConnection> Create(const NetMutableURLRequest& request, std::shared_ptr<NetURLConnectionDelegate> delegate);

    void SetDelegateQueue(NetOperationQueue* queue) { m_Queue = queue; }
    void Start();
    void Cancel();
    bool IsCancelled() const { return m_Cancelled.load(std::memory_order_acquire); }

    NetURLConnection(const NetMutableURLRequest& request, std::shared_ptr<NetURLConnectionDelegate> delegate);

private:
    friend struct NetTransfer;
    void Run();
    // Runs one message unless the connection has been cancelled; false when
    // it did not run.
    template<class F>
    bool Deliver(F&& message)
    {
        std::lock_guard<std::recursive_mutex> lock(m_DeliveryMutex);
        // Held here: the message may cancel the connection, which lets go of
        // the connection's own reference.
        std::shared_ptr<NetURLConnectionDelegate> delegate = m_Delegate;
        if (IsCancelled() || !delegate)
            return false;
        message(*delegate);
        return true;
    }

    NetMutableURLRequest m_Request;
    std::shared_ptr<NetURLConnectionDelegate> m_Delegate;
    NetOperationQueue* m_Queue = nullptr;
    std::atomic<bool> m_Cancelled{ false };
    bool m_Started = false;
    // Held while a message is delivered, and by Cancel.
    std::recursive_mutex m_DeliveryMutex;
};

