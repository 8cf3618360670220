/*
 * Implements the abstract request over one growing vector that serves both complete and partial
 * reads. Receive and Finish go through the base class's FeedAssetBundleStream, so tests exercise
 * the real streaming decision. The finished and cancelled flags settle IsDownloadFinished, on
 * which the base IsDone relies.
 */
#pragma once
// A request without a transfer for the tests: the test appends the body,
// ends or cancels it, and counts the cancels.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Network/WebRequest/WWW.h"

class TestWWW : public WWW
{
public:
    // The caller owns the one reference and gives it up with Release.
    static TestWWW* Make(const char* url = "http://127.0.0.1/test.bundle", bool useCache = false)
    {
        return NewWithLabel<TestWWW>(kMemWebRequest, url, useCache);
    }
    TestWWW(const char* url, bool useCache) : WWW(useCache, 0, 0, 0), m_Url(url) {}

    // Appends bytes as the transfer's callback thread would.
    void Receive(const void* bytes, size_t length)
    {
        // Appended before the feed, which reads the new bytes back through GetPartialData and
        // GetPartialSize.
        m_Body.insert(m_Body.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
        FeedAssetBundleStream(false);
    }
    void Receive(const std::vector<uint8_t>& bytes) { Receive(bytes.data(), bytes.size()); }
    void Finish()
    {
        // Passes no new bytes, only the final flag.
        FeedAssetBundleStream(true);
        finished = true;
    }

    const uint8_t* GetData() override { return m_Body.data(); }
    const uint8_t* GetPartialData() override { return m_Body.data(); }
    uint64_t GetSize() override { return m_Body.size(); }
    uint64_t GetPartialSize() override { return m_Body.size(); }
    double GetETA() override { return 0; }
    // Locking does nothing, so feeding and reading must stay on one thread.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override
    {
        // Counts repeated calls too, so a test can tell one cancel from several.
        ++cancels;
        cancelled = true;
    }
    float GetProgress() override { return finished ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDataComplete() override { return finished; }
    void BlockUntilDone() override {}
    bool IsDownloadFinished() override { return cancelled || finished; }
    uint64_t GetExpectedSize() override { return 0; }

    bool finished = false;
    bool cancelled = false;
    int cancels = 0;

private:
    std::string m_Url;
    std::vector<uint8_t> m_Body;
};
