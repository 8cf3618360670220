#pragma once
// The values the URL loading layer passes around: a mutable request, a
// response (HTTP or not), an error with its code and text, and the
// authentication challenge with the credential that may answer it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Net/NetURL.h"

typedef std::vector<std::pair<std::string, std::string>> NetHeaderFields;

struct NetMutableURLRequest
{
    NetURL url;
    std::string method = "GET";
    NetHeaderFields headerFields; // in the order they were set; a name set again replaces its value
    std::vector<uint8_t> body;
    double timeoutInterval = 0;   // seconds; the transport policy's limits apply whatever it is

    void SetValueForHTTPHeaderField(const std::string& value, const std::string& name);
    const std::string* ValueForHTTPHeaderField(const char* name) const;
};

struct NetURLResponse
{
    NetURL url;
    bool isHTTP = false;              // false for a file URL's response
    int64_t statusCode = 0;
    NetHeaderFields allHeaderFields;  // in the order the server sent them
    int64_t expectedContentLength = -1; // -1 when the response gives none

    const std::string* ValueForHeaderField(const char* name) const;
};

// Error codes of the URL loading layer, with its texts.
enum NetErrorCode : int32_t
{
    kNetErrorUnknown = -1,
    kNetErrorCancelled = -999,
    kNetErrorBadURL = -1000,
    kNetErrorTimedOut = -1001,
    kNetErrorUnsupportedURL = -1002,
    kNetErrorCannotFindHost = -1003,
    kNetErrorCannotConnectToHost = -1004,
    kNetErrorNetworkConnectionLost = -1005,
    kNetErrorHTTPTooManyRedirects = -1007,
    kNetErrorUserCancelledAuthentication = -1012,
    kNetErrorFileDoesNotExist = -1100,
    kNetErrorServerCertificateUntrusted = -1202,
    kNetErrorLoopbackOnly = -1022
};

struct NetError
{
    int32_t code = 0;
    std::string localizedDescription;
};

NetError MakeNetError(int32_t code, const std::string& detail = std::string());

// The reason phrase of an HTTP status code ("Not Found" for 404), the
// class's name ("Server Error") for codes without one.
const char* LocalizedStringForStatusCode(int64_t statusCode);

enum NetAuthenticationMethod : int32_t
{
    kNetAuthenticationMethodServerTrust,
    kNetAuthenticationMethodHTTPBasic
};

struct NetURLCredential
{
    std::string user;
    std::string password;
};

// Answered by the delegate through one of the three calls; unanswered
// counts as default handling.
class NetAuthenticationChallenge
{
public:
    enum Disposition { kPerformDefaultHandling, kUseCredential, kCancel };

    NetAuthenticationChallenge(NetAuthenticationMethod method, std::string host, int32_t previousFailureCount)
        : m_Method(method), m_Host(std::move(host)), m_PreviousFailureCount(previousFailureCount) {}

    NetAuthenticationMethod GetAuthenticationMethod() const { return m_Method; }
    const std::string& GetHost() const { return m_Host; }
    int32_t GetPreviousFailureCount() const { return m_PreviousFailureCount; }

    void UseCredential(const NetURLCredential& credential) { m_Disposition = kUseCredential; m_Credential = credential; }
    void PerformDefaultHandling() { m_Disposition = kPerformDefaultHandling; }
    void Cancel() { m_Disposition = kCancel; }

    Disposition GetDisposition() const { return m_Disposition; }
    const NetURLCredential& GetCredential() const { return m_Credential; }

private:
    NetAuthenticationMethod m_Method;
    std::string m_Host;
    int32_t m_PreviousFailureCount;
    Disposition m_Disposition = kPerformDefaultHandling;
    NetURLCredential m_Credential;
};
