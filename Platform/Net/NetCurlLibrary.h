#pragma once
// libcurl is opened with the first transfer rather than linked: with the
// TLS, name and compression libraries it links in turn it is some two dozen
// libraries every start of the player would otherwise load, network or not.
#include <string>
#include <curl/curl.h>

#define TARVO_CURL_LIBRARY "libcurl.so.4"

// Every call the layer makes into it.
#define TARVO_CURL_CALLS(X)                                                                                  \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_perform) X(curl_easy_cleanup)    \
    X(curl_easy_strerror) X(curl_slist_append) X(curl_slist_free_all)

struct CurlCalls
{
#define TARVO_CURL_CALL_SLOT(name) decltype(&::name) name = nullptr;
    TARVO_CURL_CALLS(TARVO_CURL_CALL_SLOT)
#undef TARVO_CURL_CALL_SLOT
};

// Opens the library, resolves every call and runs libcurl's process-wide
// start-up, once for the process (any thread); false, with the reason ("URL
// loading is unavailable: ..."), when the library or a call is missing.
// Later calls give the first answer again.
bool LoadCurlCalls(std::string& error);

// The resolved calls; only after LoadCurlCalls has returned true.
const CurlCalls& Curl();
