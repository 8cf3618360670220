#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 only: each connection is
// read as one request (request line, header lines, a body of its
// Content-Length) and answered by the test's handler, then closed. With a
// certificate and key it speaks HTTPS through OpenSSL. Every request is
// recorded for the test to check. Stop (or the destructor) ends every
// connection, a silent one too, within a bounded wait; Restart listens
// again on the same port, with the same handler, keeping the requests.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct LoopbackHttpRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, ignoring case; null when absent.
    const std::string* Header(const char* name) const;
};

struct LoopbackHttpResponse
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool sendContentLength = true;
    // Accept and read the request but never answer (until Stop).
    bool silent = false;
    // Close the connection after this many body bytes, though the
    // Content-Length names the whole body: a reply dropped halfway.
    size_t dropAfterBodyBytes = std::string::npos;
};

class LoopbackHttpServer
{
public:
    typedef std::function<LoopbackHttpResponse(const LoopbackHttpRequest&)> Handler;

    ~LoopbackHttpServer();
    // Listens on 127.0.0.1 with a port of the system's choosing. With
    // certificate and key files (PEM) the server speaks TLS. False when the
    // socket or the TLS set-up fails.
    bool Start(Handler handler, const std::string& certificateFile = std::string(), const std::string& keyFile = std::string());
    void Stop();
    // After Stop: listens again on the port it had. False when it never
    // started, still runs, or the port is taken.
    bool Restart();

    uint16_t GetPort() const { return m_Port; }
    // "http://127.0.0.1:PORT" (or https) followed by the path.
    std::string Url(const std::string& path) const;
    std::vector<LoopbackHttpRequest> GetRequests();

private:
    bool Listen(uint16_t port);
    void AcceptLoop();
    void Serve(int socket);

    Handler m_Handler;
    int m_ListenSocket = -1;
    uint16_t m_Port = 0;
    void* m_TlsContext = nullptr;
    std::atomic<bool> m_Stopping{ false };
    std::thread m_AcceptThread;
    std::mutex m_Mutex;
    std::vector<std::thread> m_Connections;
    std::vector<LoopbackHttpRequest> m_Requests;
};

// A CA and certificates made for one test run in a fresh temporary folder
// (removed again by the destructor): the test CA, a server certificate for
// 127.0.0.1 and one for another host, both signed by it, and a certificate
// for 127.0.0.1 signed by a second CA that nothing trusts.
struct LoopbackTestCertificates
{
    std::string folder;
    std::string caFile;
    std::string serverCertificate, serverKey;
    std::string otherHostCertificate, otherHostKey;
    std::string untrustedCertificate, untrustedKey;

    // False when the openssl program failed.
    bool Make();
    ~LoopbackTestCertificates();
};
