/*
 * Carries out one request on a queue worker and reports it to the delegate. Start queues Run,
 * which either reads a file or loops over HTTP attempts, with a new NetTransfer for each.
 * libcurl's callbacks deliver messages during an attempt and leave flags for a redirect or a
 * credential; Run reads those flags once the attempt is over and decides whether to go round
 * again. Messages and Cancel take the same recursive mutex, which is what keeps a message from
 * running after Cancel has returned.
 */
#include "Platform/Net/NetURLConnection.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include "Platform/Net/NetCurlLibrary.h"
#include "Platform/Net/NetOperationQueue.h"
#include "Platform/Net/NetTransportPolicy.h"

namespace
{
const int32_t kMaxRedirects = 20;
const size_t kFileChunkSize = 64 * 1024;

// A steady clock, so that setting the system time cannot fake or hide a stall.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Other 3xx codes, such as 304, reach the delegate as ordinary responses.
bool IsFollowedRedirect(int64_t status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsLoopbackAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, &in6addr_loopback, sizeof(in6_addr)) == 0;
    return false;
}

std::string TrimSpaces(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    // Header lines arrive with their line ending, so it is trimmed as well: " 12\r\n" becomes
    // "12", which ParseContentLength needs since it accepts digits only.
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Returns -1 when the length is absent or unreadable. Eighteen digits stay below 10^18, which fits
// in int64_t without an overflow check.
int64_t ParseContentLength(const std::string* text)
{
    if (text == nullptr || text->empty() || text->size() > 18)
        return -1;
    int64_t value = 0;
    for (char c : *text)
    {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

// One perform of one request: libcurl's callbacks turn into the delegate's
// messages; what the layer itself must act on (a redirect, a challenge) is
// recorded for the connection's loop.
struct NetTransfer
{
    // These refer to Run's locals, so a transfer must not outlive its pass of the loop. The
    // failure count is a reference so that it carries over from one attempt to the next.
    NetURLConnection& connection;
    const NetMutableURLRequest& request;
    const NetTransportPolicy& policy;
    const NetURLCredential* credential;
    int32_t& authenticationFailures;

    NetTransfer(NetURLConnection& owner, const NetMutableURLRequest& sent, const NetTransportPolicy& limits, const NetURLCredential* offered, int32_t& failures)
        : connection(owner), request(sent), policy(limits), credential(offered), authenticationFailures(failures) {}

    NetURLResponse response;
    bool headersEnded = false;
    // Set when the response is for Run and not for the delegate. The body is still read, so that
    // the transfer ends with CURLE_OK and Run gets as far as the flags.
    bool dropBody = false;
    bool redirectPending = false;
    std::string redirectLocation;
    bool credentialPending = false;
    NetURLCredential pendingCredential;
    bool authenticationCancelled = false;
    // These two record why a callback stopped the transfer, which libcurl's result code cannot
    // tell; ErrorFor reads them first.
    bool stalled = false;
    bool refusedByPolicy = false;
    int64_t lastActivityMs = 0;
    curl_off_t lastUploaded = 0;
    curl_off_t lastDownloaded = 0;

    template<class F>
    bool Deliver(F&& message) { return connection.Deliver(message); }

    void EndOfHeaders()
    {
        if (response.statusCode >= 100 && response.statusCode < 200)
            return; // an interim response: the final one follows
        headersEnded = true;
        response.isHTTP = true;
        response.url = request.url;
        response.expectedContentLength = ParseContentLength(response.ValueForHeaderField("Content-Length"));
        // A redirect status without a Location cannot be followed and is delivered like any other
        // response.
        if (IsFollowedRedirect(response.statusCode) && response.ValueForHeaderField("Location") != nullptr)
        {
            redirectPending = true;
            redirectLocation = *response.ValueForHeaderField("Location");
            dropBody = true;
            return;
        }
        if (response.statusCode == 401 && response.ValueForHeaderField("WWW-Authenticate") != nullptr)
        {
            // The count is taken before it is raised: the first 401 reports 0 failures, and a
            // second one, after a credential was sent, reports 1. This lets the delegate see that
            // its credential was not accepted.
            NetAuthenticationChallenge challenge(kNetAuthenticationMethodHTTPBasic, request.url.host, authenticationFailures++);
            Deliver([&](NetURLConnectionDelegate& d) { d.WillSendRequestForAuthenticationChallenge(connection, challenge); });
            if (challenge.GetDisposition() == NetAuthenticationChallenge::kUseCredential)
            {
                // Copied out because the challenge ends with this block, while Run needs the
                // credential for the next attempt.
                credentialPending = true;
                pendingCredential = challenge.GetCredential();
                dropBody = true;
                return;
            }
            if (challenge.GetDisposition() == NetAuthenticationChallenge::kCancel)
            {
                authenticationCancelled = true;
                dropBody = true;
                return;
            }
        }
        // A 401 that the delegate neither answered nor cancelled also gets here, and its body is
        // delivered too.
        Deliver([&](NetURLConnectionDelegate& d) { d.DidReceiveResponse(connection, response); });
    }

    // libcurl calls this once for each complete header line, the status line and the closing blank
    // line included. Returning anything but the length aborts the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        NetTransfer& self = *static_cast<NetTransfer*>(user);
        size_t length = size * count;
        std::string line(data, length);
        self.lastActivityMs = NowMs();
        if (line.compare(0, 5, "HTTP/") == 0)
        {
            // Each status line starts afresh, so the headers of an interim 100 response do not mix
            // with those of the final one.
            self.response = NetURLResponse();
            // In "HTTP/1.1 200 OK" the space is at 8 and the code is the three characters from 9.
            // A line too short to hold a code leaves the status at its default.
            size_t space = line.find(' ');
            if (space != std::string::npos && line.size() >= space + 4)
                self.response.statusCode = std::atoi(line.substr(space + 1, 3).c_str());
        }
        else if (line == "\r\n" || line == "\n")
            self.EndOfHeaders();
        else
        {
            size_t colon = line.find(':');
            if (colon != std::string::npos)
                self.response.allHeaderFields.emplace_back(line.substr(0, colon), TrimSpaces(line.substr(colon + 1)));
        }
        return self.connection.IsCancelled() ? 0 : length;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user)
    {
        NetTransfer& self = *static_cast<NetTransfer*>(user);
        size_t length = size * count;
        self.lastActivityMs = NowMs();
        // Claiming the whole length keeps libcurl reading; a smaller number would turn a dropped
        // body into a write error.
        if (self.dropBody || length == 0)
            return length;
        bool delivered = self.Deliver([&](NetURLConnectionDelegate& d) { d.DidReceiveData(self.connection, reinterpret_cast<const uint8_t*>(data), length); });
        // Nothing is delivered once the connection is cancelled, and the 0 then makes libcurl
        // stop.
        return delivered ? length : 0;
    }

    // libcurl also calls this about once a second while nothing moves, so a silent transfer can
    // still notice a cancel or a stall. A non-zero return aborts it.
    static int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        NetTransfer& self = *static_cast<NetTransfer*>(user);
        if (self.connection.IsCancelled())
            return 1;
        int64_t now = NowMs();
        if (uploaded > self.lastUploaded)
        {
            // libcurl reports totals, the delegate wants the step as well: going from 1000 to 1500
            // sends 500 written, 1500 in total.
            curl_off_t written = uploaded - self.lastUploaded;
            self.lastUploaded = uploaded;
            self.lastActivityMs = now;
            self.Deliver([&](NetURLConnectionDelegate& d) { d.DidSendBodyData(self.connection, written, uploaded, uploadTotal); });
        }
        if (downloaded > self.lastDownloaded)
        {
            self.lastDownloaded = downloaded;
            self.lastActivityMs = now;
        }
        // Time since the last header, body byte or upload. Perform starts this clock before
        // connecting, so lookup and connection count towards the limit too.
        if (now - self.lastActivityMs > self.policy.stallLimitMs)
        {
            self.stalled = true;
            return 1;
        }
        return 0;
    }

    // Called with the address about to be connected to, after any lookup, so the policy is applied
    // to the real destination and not just to the host's name.
    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
    {
        NetTransfer& self = *static_cast<NetTransfer*>(user);
        if (self.policy.loopbackOnly && !IsLoopbackAddress(&address->addr))
        {
            self.refusedByPolicy = true;
            return CURL_SOCKET_BAD;
        }
        return socket(address->family, address->socktype, address->protocol);
    }

    // The call is named in parentheses: libcurl's header makes its name a
    // type-checking macro, which a member call cannot go through.
    template<class Value>
    static void SetOption(CURL* handle, CURLoption option, Value value)
    {
        (Curl().curl_easy_setopt)(handle, option, value);
    }

    // Blocks the worker until the transfer ends. The handle is made and destroyed here, so no
    // option or connection is carried into the next attempt.
    CURLcode Perform()
    {
        CURL* handle = Curl().curl_easy_init();
        if (handle == nullptr)
            return CURLE_FAILED_INIT;
        // User information is removed so that libcurl does not log in with it by itself; a login
        // is sent only from a credential given in answer to a challenge.
        NetURL target = request.url;
        target.hasUser = false;
        target.user.clear();
        target.password.clear();
        target.hasFragment = false;
        std::string url = target.AbsoluteString();
        SetOption(handle, CURLOPT_URL, url.c_str());
        SetOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        // Left to Run, which asks the delegate and applies the policy to each target.
        SetOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
        SetOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // Transfers run on worker threads, where libcurl must not use signals for its timeouts.
        SetOption(handle, CURLOPT_NOSIGNAL, 1L);
        SetOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(policy.connectTimeoutMs));
        SetOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        SetOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!policy.trustStorePath.empty())
        {
            SetOption(handle, CURLOPT_CAINFO, policy.trustStorePath.c_str());
            // Clears the default certificate directory, so that it is not searched besides the
            // given file.
            SetOption(handle, CURLOPT_CAPATH, nullptr);
        }
        SetOption(handle, CURLOPT_OPENSOCKETFUNCTION, &NetTransfer::OnOpenSocket);
        SetOption(handle, CURLOPT_OPENSOCKETDATA, this);
        SetOption(handle, CURLOPT_HEADERFUNCTION, &NetTransfer::OnHeader);
        SetOption(handle, CURLOPT_HEADERDATA, this);
        SetOption(handle, CURLOPT_WRITEFUNCTION, &NetTransfer::OnData);
        SetOption(handle, CURLOPT_WRITEDATA, this);
        SetOption(handle, CURLOPT_XFERINFOFUNCTION, &NetTransfer::OnProgress);
        SetOption(handle, CURLOPT_XFERINFODATA, this);
        // Progress calls are off by default; without this line OnProgress would not run and stalls
        // would go unnoticed.
        SetOption(handle, CURLOPT_NOPROGRESS, 0L);

        if (request.method == "GET")
            SetOption(handle, CURLOPT_HTTPGET, 1L);
        else if (request.method == "HEAD")
            SetOption(handle, CURLOPT_NOBODY, 1L);
        else
        {
            // CUSTOMREQUEST changes only the method's word. The body options below make the
            // request a POST, so a PUT goes out as one with its name replaced.
            if (request.method != "POST")
                SetOption(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // libcurl keeps this pointer without copying the bytes, so the request must stay
            // unchanged until the perform returns.
            SetOption(handle, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
            SetOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        // An empty "Expect:" removes the header libcurl may add to larger bodies, and with it the
        // wait for a 100 response.
        curl_slist* headers = Curl().curl_slist_append(nullptr, "Expect:");
        for (const auto& field : request.headerFields)
        {
            // A field without a value is written "Name;" (libcurl drops "Name:").
            std::string line = field.second.empty() ? field.first + ";" : field.first + ": " + field.second;
            headers = Curl().curl_slist_append(headers, line.c_str());
        }
        SetOption(handle, CURLOPT_HTTPHEADER, headers);
        if (credential != nullptr)
        {
            SetOption(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            SetOption(handle, CURLOPT_USERNAME, credential->user.c_str());
            SetOption(handle, CURLOPT_PASSWORD, credential->password.c_str());
        }
        lastActivityMs = NowMs();
        CURLcode result = Curl().curl_easy_perform(handle);
        // The handle uses the list without copying it, so it may be freed only after the perform.
        Curl().curl_slist_free_all(headers);
        Curl().curl_easy_cleanup(handle);
        return result;
    }

    NetError ErrorFor(CURLcode result) const
    {
        // The flags come before the code: a stall ends as an aborted callback and a refused socket
        // as a failed connection, and either would otherwise be reported as the wrong error.
        if (stalled || result == CURLE_OPERATION_TIMEDOUT)
            return MakeNetError(kNetErrorTimedOut);
        if (refusedByPolicy)
            return MakeNetError(kNetErrorLoopbackOnly, request.url.host);
        switch (result)
        {
            case CURLE_COULDNT_RESOLVE_HOST: return MakeNetError(kNetErrorCannotFindHost);
            case CURLE_COULDNT_CONNECT: return MakeNetError(kNetErrorCannotConnectToHost);
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            // A trust file that cannot be read and a failed TLS handshake are reported the same
            // way as a certificate that was refused.
            case CURLE_SSL_CONNECT_ERROR: return MakeNetError(kNetErrorServerCertificateUntrusted);
            case CURLE_GOT_NOTHING:
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
            case CURLE_PARTIAL_FILE: return MakeNetError(kNetErrorNetworkConnectionLost);
            case CURLE_UNSUPPORTED_PROTOCOL: return MakeNetError(kNetErrorUnsupportedURL);
            case CURLE_URL_MALFORMAT: return MakeNetError(kNetErrorBadURL);
            default: return MakeNetError(kNetErrorUnknown, Curl().curl_easy_strerror(result));
        }
    }
};

std::shared_ptr<NetURLConnection> NetURLConnection::Create(const NetMutableURLRequest& request, std::shared_ptr<NetURLConnectionDelegate> delegate)
{
    // The object must be owned by a shared_ptr, because Start calls shared_from_this.
    return std::make_shared<NetURLConnection>(request, std::move(delegate));
}

NetURLConnection::NetURLConnection(const NetMutableURLRequest& request, std::shared_ptr<NetURLConnectionDelegate> delegate)
    : m_Request(request), m_Delegate(std::move(delegate))
{
}

void NetURLConnection::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_DeliveryMutex);
    // A second Start, a start after Cancel, or one with no queue set does nothing and sends no
    // message.
    if (m_Started || IsCancelled() || m_Queue == nullptr)
        return;
    m_Started = true;
    // The queued operation holds the connection, so it lives until Run returns even if the caller
    // lets go of it.
    std::shared_ptr<NetURLConnection> self = shared_from_this();
    m_Queue->AddOperation([self] { self->Run(); });
}

void NetURLConnection::Cancel()
{
    // Waits for a message running on another thread. The mutex is recursive so that a delegate may
    // cancel from inside its own message. A running transfer stops at its next callback.
    std::lock_guard<std::recursive_mutex> lock(m_DeliveryMutex);
    m_Cancelled.store(true, std::memory_order_release);
    m_Delegate.reset();
}

void NetURLConnection::Run()
{
    auto deliver = [this](auto&& message) { Deliver(message); };
    auto fail = [&](const NetError& error) { deliver([&](NetURLConnectionDelegate& d) { d.DidFailWithError(*this, error); }); };
    // A working copy: redirects rewrite it, while m_Request stays as it was given.
    NetMutableURLRequest request = m_Request;

    if (request.url.IsFileURL())
    {
        FILE* file = std::fopen(request.url.path.c_str(), "rb");
        if (file == nullptr)
            fail(MakeNetError(kNetErrorFileDoesNotExist));
        else
        {
            NetURLResponse response;
            response.url = request.url;
            deliver([&](NetURLConnectionDelegate& d) { d.DidReceiveResponse(*this, response); });
            std::vector<uint8_t> chunk(kFileChunkSize);
            size_t read;
            // The buffer is reused, so the bytes are valid only during the message. A file of
            // 150000 bytes comes as 65536, 65536 and 18928; an empty one gives a response and a
            // finish with no data between.
            while (!IsCancelled() && (read = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
                deliver([&](NetURLConnectionDelegate& d) { d.DidReceiveData(*this, chunk.data(), read); });
            std::fclose(file);
            deliver([&](NetURLConnectionDelegate& d) { d.DidFinishLoading(*this); });
        }
    }
    else
    {
        // Read once, so a policy set during the transfer does not change it, redirects included.
        NetTransportPolicy policy = GetNetTransportPolicy();
        int32_t redirects = 0;
        int32_t authenticationFailures = 0;
        NetURLCredential credential;
        bool haveCredential = false;
        for (;;)
        {
            // Checked on each pass, since a redirect or the delegate may have changed the URL. A
            // redirect to a file URL ends here, as files are read only when first asked for.
            if (!request.url.IsHTTPFamily())
            {
                fail(MakeNetError(kNetErrorUnsupportedURL));
                break;
            }
            if (policy.loopbackOnly && !IsLoopbackHostLiteral(request.url.host))
            {
                fail(MakeNetError(kNetErrorLoopbackOnly, request.url.host));
                break;
            }
            if (request.url.IsHTTPS())
            {
                // Server trust is always judged by the layer's own rules;
                // the delegate may only cancel.
                NetAuthenticationChallenge trust(kNetAuthenticationMethodServerTrust, request.url.host, 0);
                // Asked before connecting and again on each pass, so an HTTPS redirect or a retry
                // with a credential repeats the question.
                deliver([&](NetURLConnectionDelegate& d) { d.WillSendRequestForAuthenticationChallenge(*this, trust); });
                if (trust.GetDisposition() == NetAuthenticationChallenge::kCancel)
                {
                    fail(MakeNetError(kNetErrorCancelled));
                    break;
                }
            }
            std::string unavailable;
            // Must succeed before a transfer is made, since Perform calls libcurl through the
            // loaded table.
            if (!LoadCurlCalls(unavailable))
            {
                fail(MakeNetError(kNetErrorUnknown, unavailable));
                break;
            }
            NetTransfer transfer(*this, request, policy, haveCredential ? &credential : nullptr, authenticationFailures);
            CURLcode result = transfer.Perform();
            // Comes before the result, because a cancel makes the callbacks abort and the
            // resulting error is not a failure to report.
            if (IsCancelled())
                break;
            if (result != CURLE_OK)
            {
                fail(transfer.ErrorFor(result));
                break;
            }
            if (transfer.redirectPending)
            {
                NetMutableURLRequest proposed = request;
                // Twenty redirects are followed; the next one raises the count to 21 and fails.
                if (++redirects > kMaxRedirects)
                {
                    fail(MakeNetError(kNetErrorHTTPTooManyRedirects));
                    break;
                }
                if (!ResolveNetURL(request.url, transfer.redirectLocation, proposed.url))
                {
                    fail(MakeNetError(kNetErrorBadURL, transfer.redirectLocation));
                    break;
                }
                int64_t status = transfer.response.statusCode;
                // A 303 turns into a GET without a body whatever the method was, a 301 or 302 only
                // after a POST. A 307 or 308 repeats the method and the body.
                if (status == 303 || ((status == 301 || status == 302) && request.method == "POST"))
                {
                    proposed.method = "GET";
                    proposed.body.clear();
                }
                // Stays false when the message is not delivered, so a cancelled connection leaves
                // the loop as well.
                bool follow = false;
                deliver([&](NetURLConnectionDelegate& d) { follow = d.WillSendRequest(*this, proposed, transfer.response); });
                if (!follow)
                    break;
                request = proposed;
                continue;
            }
            if (transfer.credentialPending)
            {
                // Kept outside the loop because the transfer that holds it ends with this pass.
                // The same request is then sent again.
                credential = transfer.pendingCredential;
                haveCredential = true;
                continue;
            }
            if (transfer.authenticationCancelled)
            {
                fail(MakeNetError(kNetErrorUserCancelledAuthentication));
                break;
            }
            deliver([&](NetURLConnectionDelegate& d) { d.DidFinishLoading(*this); });
            break;
        }
    }
    // Letting go of the delegate here ends any ownership cycle between the two. The lock is needed
    // because Cancel may reset the same pointer from another thread.
    std::lock_guard<std::recursive_mutex> lock(m_DeliveryMutex);
    m_Delegate.reset();
}
