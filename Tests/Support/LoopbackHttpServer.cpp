/*
 * Runs a test HTTP or HTTPS server on the loopback address, with one thread that accepts and one
 * more for each connection. Start and Restart lead through Listen to AcceptLoop, which hands each
 * socket to Serve; that reads one request, records it, asks the handler and writes the reply.
 * m_Stopping is the shared signal that ends the waits, and m_Mutex guards the connection threads
 * and the recorded requests. The certificate helper makes its files by running the openssl
 * program.
 */
#include "Tests/Support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <csignal>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The longest a wait goes on before it looks at the stop flag again, in milliseconds; it bounds
// how late a waiting thread notices Stop.
const int kPollMs = 50;
const size_t kMaxRequestBytes = 16 * 1024 * 1024;

// One accepted connection, plain or TLS, with reads that give up when the
// server stops.
class Connection
{
public:
    // Takes over the socket, which the destructor closes. A null context means plain HTTP. The
    // stop flag is held by reference, so it must outlive the connection.
    Connection(int socket, SSL_CTX* context, const std::atomic<bool>& stopping) : m_Socket(socket), m_Stopping(stopping)
    {
        if (context != nullptr)
        {
            m_Tls = SSL_new(context);
            SSL_set_fd(m_Tls, socket);
        }
    }
    ~Connection()
    {
        if (m_Tls != nullptr)
        {
            // The TLS closing message still needs the socket, so it goes out before close.
            SSL_shutdown(m_Tls);
            SSL_free(m_Tls);
        }
        close(m_Socket);
    }

    bool WaitReadable()
    {
        while (!m_Stopping.load())
        {
            // OpenSSL may already hold decrypted bytes that poll can't see on the socket; without
            // this test the wait could go on although data is there.
            if (m_Tls != nullptr && SSL_pending(m_Tls) > 0)
                return true;
            pollfd entry{ m_Socket, POLLIN, 0 };
            int ready = poll(&entry, 1, kPollMs);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }
    bool Handshake()
    {
        if (m_Tls == nullptr)
            return true;
        while (WaitReadable())
        {
            // The handshake may take several rounds: a want-read or want-write result leads to
            // another wait, other failures end the connection.
            int result = SSL_accept(m_Tls);
            if (result == 1)
                return true;
            int error = SSL_get_error(m_Tls, result);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                return false;
        }
        return false;
    }
    // Gives the number of bytes read, or 0 or less when the peer closed, the read failed or the
    // server is stopping; ReadRequest treats all of these as a broken request.
    long Read(char* buffer, size_t size)
    {
        if (!WaitReadable())
            return -1;
        return m_Tls != nullptr ? SSL_read(m_Tls, buffer, static_cast<int>(size)) : recv(m_Socket, buffer, size, 0);
    }
    // Loops because one call may take only part of the data. A failed write ends it without
    // telling the caller.
    void Write(const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size())
        {
            long n = m_Tls != nullptr ? SSL_write(m_Tls, data.data() + sent, static_cast<int>(data.size() - sent))
                                      : send(m_Socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

private:
    int m_Socket;
    SSL* m_Tls = nullptr;
    const std::atomic<bool>& m_Stopping;
};

bool ReadRequest(Connection& connection, LoopbackHttpRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t headerEnd;
    // The blank line can arrive split over two reads, so the search runs over everything gathered
    // so far.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        long n = connection.Read(buffer, sizeof(buffer));
        if (n <= 0 || data.size() > kMaxRequestBytes)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the target is the 2 characters from 4. With
    // no space at all, npos + 1 wraps to 0 and the second search fails too.
    size_t firstSpace = requestLine.find(' ');
    size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // A request line without headers has no line end inside head; position then starts at the end
    // and the loop is skipped.
    size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (position < head.size())
    {
        size_t end = head.find("\r\n", position);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(position, end - position);
        size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            // Spaces after the colon are dropped, and a value of nothing but spaces becomes empty.
            // Lines without a colon are skipped.
            size_t valueStart = line.find_first_not_of(' ', colon + 1);
            request.headers.emplace_back(line.substr(0, colon), valueStart == std::string::npos ? std::string() : line.substr(valueStart));
        }
        position = end + 2;
    }
    size_t length = 0;
    if (const std::string* contentLength = request.Header("Content-Length"))
        length = std::strtoul(contentLength->c_str(), nullptr, 10);
    // The reads above may have taken in the start of the body, so it begins with what follows the
    // 4 characters of the blank line; only the remainder is read below.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length)
    {
        long n = connection.Read(buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Goes through the shell with all output discarded, so the exit status is the only sign of
// failure.
bool RunOpenSSL(const std::string& arguments)
{
    std::string command = "openssl " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}
} // namespace

// The pointer leads into this request's own headers, so it lasts only as long as they stay
// unchanged.
const std::string* LoopbackHttpRequest::Header(const char* name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name) == 0)
            return &header.second;
    return nullptr;
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The connection threads use the TLS context, so they must have ended before it is freed.
    Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(m_TlsContext));
}

bool LoopbackHttpServer::Start(Handler handler, const std::string& certificateFile, const std::string& keyFile)
{
    m_Handler = std::move(handler);
    // A client that refuses the certificate closes while the server writes:
    // the write fails instead of ending the test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (!certificateFile.empty())
    {
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (context == nullptr || SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        {
            // SSL_CTX_free accepts null, so one exit serves all three failures.
            SSL_CTX_free(context);
            return false;
        }
        m_TlsContext = context;
    }
    return Listen(0);
}

bool LoopbackHttpServer::Restart()
{
    // Port 0 means no Listen has succeeded yet; an open listening socket means the server still
    // runs.
    if (m_Port == 0 || m_ListenSocket >= 0)
        return false;
    return Listen(m_Port);
}

// With port 0 the system picks a free one, and getsockname reads back which, so that Url and a
// later Restart can use it.
bool LoopbackHttpServer::Listen(uint16_t port)
{
    m_ListenSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_ListenSocket < 0)
        return false;
    // The port of a stopped server may still have connections closing.
    const int reuse = 1;
    setsockopt(m_ListenSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof(address);
    if (bind(m_ListenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_ListenSocket, 16) != 0
        || getsockname(m_ListenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(m_ListenSocket);
        m_ListenSocket = -1;
        return false;
    }
    m_Port = ntohs(address.sin_port);
    // Cleared before the thread starts; after an earlier Stop the flag is still set and AcceptLoop
    // would return at once.
    m_Stopping.store(false);
    m_AcceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// The accept thread is joined first, so no connection can be added while the others are collected.
// A second call finds nothing to join or close and does nothing more.
void LoopbackHttpServer::Stop()
{
    m_Stopping.store(true);
    if (m_AcceptThread.joinable())
        m_AcceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        connections.swap(m_Connections);
    }
    // Joined without the mutex, because Serve locks it to record its request and would otherwise
    // wait forever for this thread.
    for (std::thread& connection : connections)
        connection.join();
    if (m_ListenSocket >= 0)
        close(m_ListenSocket);
    m_ListenSocket = -1;
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return std::string(m_TlsContext != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<LoopbackHttpRequest> LoopbackHttpServer::GetRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void LoopbackHttpServer::AcceptLoop()
{
    while (!m_Stopping.load())
    {
        pollfd entry{ m_ListenSocket, POLLIN, 0 };
        if (poll(&entry, 1, kPollMs) <= 0)
            continue;
        int client = accept(m_ListenSocket, nullptr, nullptr);
        if (client < 0)
            continue;
        // Held while the thread is added, so the list is never changed unguarded. Finished threads
        // stay in it until Stop joins them.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connections.emplace_back([this, client] { Serve(client); });
    }
}

void LoopbackHttpServer::Serve(int socket)
{
    Connection connection(socket, static_cast<SSL_CTX*>(m_TlsContext), m_Stopping);
    LoopbackHttpRequest request;
    if (!connection.Handshake() || !ReadRequest(connection, request))
        return;
    {
        // Recorded before the handler runs, so a test that has its reply also finds the request. A
        // failed handshake or an incomplete request leaves no record.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    // Called without the lock and on the connection's own thread, so handlers of several
    // connections can run at the same time; a handler may call GetRequests.
    LoopbackHttpResponse response = m_Handler(request);
    if (response.silent)
    {
        while (!m_Stopping.load())
            usleep(kPollMs * 1000);
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& header : response.headers)
        text += header.first + ": " + header.second + "\r\n";
    if (response.sendContentLength)
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    // With a body of 10 bytes and dropAfterBodyBytes 3, the header says 10 but only 3 are sent
    // before the connection closes. The default npos sends the whole body.
    connection.Write(text + response.body.substr(0, response.dropAfterBodyBytes));
}

bool LoopbackTestCertificates::Make()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/tarvo-certs-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    folder = pattern;
    auto path = [&](const char* name) { return folder + "/" + name; };
    caFile = path("ca.pem");
    serverCertificate = path("server.pem");
    serverKey = path("server.key");
    otherHostCertificate = path("other.pem");
    otherHostKey = path("other.key");
    untrustedCertificate = path("untrusted.pem");
    untrustedKey = path("untrusted.key");
    std::string untrustedCa = path("untrusted-ca.pem");
    auto makeCa = [&](const std::string& cert, const std::string& key) {
        return RunOpenSSL("req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TarvoTestCA -keyout " + key + " -out " + cert);
    };
    // Makes a key and a signing request, writes the alternative name to an extension file, then
    // has the given CA sign the request with it.
    auto makeLeaf = [&](const std::string& cert, const std::string& key, const std::string& ca, const std::string& caKey, const std::string& altName) {
        std::string request = cert + ".csr";
        std::string extensions = cert + ".ext";
        std::string write = "printf 'subjectAltName=" + altName + "\\n' > " + extensions;
        return RunOpenSSL("req -newkey rsa:2048 -nodes -subj /CN=test -keyout " + key + " -out " + request)
            && std::system(write.c_str()) == 0
            && RunOpenSSL("x509 -req -in " + request + " -CA " + ca + " -CAkey " + caKey + " -CAcreateserial -days 2 -extfile " + extensions + " -out " + cert);
    };
    // The CAs come first because the leaves are signed with their keys; the chain stops at the
    // first failure. The other-host certificate differs from the good one in its name, the
    // untrusted one in its CA, so each tests one reason for refusal.
    return makeCa(caFile, path("ca.key")) && makeCa(untrustedCa, path("untrusted-ca.key"))
        && makeLeaf(serverCertificate, serverKey, caFile, path("ca.key"), "IP:127.0.0.1")
        && makeLeaf(otherHostCertificate, otherHostKey, caFile, path("ca.key"), "DNS:other.invalid")
        && makeLeaf(untrustedCertificate, untrustedKey, untrustedCa, path("untrusted-ca.key"), "IP:127.0.0.1");
}

LoopbackTestCertificates::~LoopbackTestCertificates()
{
    if (!folder.empty())
    {
        // The error code form keeps remove_all from reporting a failed removal by exception, which
        // must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}
