// The transport's routing of the shell's reports, driven directly: the
// shell's own reports are switched off, so only the test's arrive.
#include <gtest/gtest.h>
#include "Classes/Engine/WWWConnection.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Network/WebRequest/DownloadHandler.h"
#include "Runtime/Network/WebRequest/iPhoneWebRequestTransport.h"

namespace
{
// Counts completions and still passes them on, so the buffer behaves as usual.
class CountingBuffer : public DownloadHandlerBuffer
{
public:
    void CompleteContent() override
    {
        ++completions;
        DownloadHandlerBuffer::CompleteContent();
    }
    int completions = 0;
};

class TransportReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetWWWConnectionReports(nullptr);
        m_Buffer = NewWithLabel<CountingBuffer>(kMemWebRequest);
        // A file URL that names nothing: it gives the transport a real connection without using
        // the network.
        m_Transport.StartTransfer(core::string("file:///nonexistent/tarvo"), iPhoneWebRequestTransport::kMethodGet, nullptr, nullptr, nullptr, m_Buffer, &m_Record);
    }
    void TearDown() override
    {
        // The transport keeps a plain pointer to the buffer, so it is shut down before the buffer
        // is released. The report table goes back last, for the tests that follow.
        m_Transport.AbortTransfer();
        m_Transport.DestroyTransport();
        m_Buffer->Release();
        SetWWWConnectionReports(&GetWWWTransportReports());
    }

    iPhoneWebRequestTransport m_Transport;
    ResponseRecord m_Record;
    CountingBuffer* m_Buffer = nullptr;
};
} // namespace

TEST_F(TransportReports, BytesOfARedirectAreDropped)
{
    // 304 and 306 are in the 3xx range but do not count as redirects here, so their bytes are
    // kept.
    struct Case { int32_t status; uint64_t kept; };
    const Case cases[] = { { 301, 0 }, { 302, 0 }, { 303, 0 }, { 307, 0 }, { 308, 0 }, { 304, 3 }, { 306, 3 }, { 200, 3 } };
    uint64_t total = 0;
    for (const Case& c : cases)
    {
        // The header text must not be null, or the buffer would not be marked as having its
        // response, which the last check needs.
        m_Transport.ReportResponse(c.status, 0, "Status: HTTP/1.1 000 x\n");
        m_Transport.ReportData("abc", 3, 0);
        // One buffer serves all the cases, so the expected size adds up: 0 through the five
        // redirects, then 3, 6 and 9.
        total += c.kept;
        EXPECT_EQ(total, m_Buffer->GetSize()) << c.status;
    }
    EXPECT_TRUE(m_Buffer->GetResponseReceived());
}

TEST_F(TransportReports, AFailureThenFinishedCompletesOnce)
{
    m_Transport.ReportFailure(-1004, "Could not connect to the server.");
    m_Transport.ReportFinished();
    // The first report disarmed the completion notice, so this one must not reach the buffer.
    m_Transport.ReportFinished();
    EXPECT_EQ(1, m_Buffer->completions);
    EXPECT_EQ(-1004, m_Record.status.GetStatusCode());
    EXPECT_STREQ("Could not connect to the server.", m_Transport.GetErrorText().c_str());
}

TEST_F(TransportReports, NothingStartsOrArrivesAfterAnAbort)
{
    m_Transport.AbortTransfer();
    // No wait comes before this check: cancelling alone must leave the connection done.
    EXPECT_TRUE(m_Transport.IsFinished());
    m_Transport.ReportData("abc", 3, 0);
    EXPECT_EQ(0u, m_Buffer->GetSize());
    CountingBuffer* other = NewWithLabel<CountingBuffer>(kMemWebRequest);
    ResponseRecord otherRecord;
    // Returns at the abort check before it stores the new handler, so the finish report below goes
    // to the first buffer.
    m_Transport.StartTransfer(core::string("file:///nonexistent/tarvo"), iPhoneWebRequestTransport::kMethodGet, nullptr, nullptr, nullptr, other, &otherRecord);
    m_Transport.ReportFinished();
    EXPECT_EQ(0, other->completions);
    EXPECT_EQ(1, m_Buffer->completions); // still the first transfer's handler
    other->Release();
}
