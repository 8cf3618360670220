/*
 * Checks header parsing and formatting, status code ranges, and the upload and download handlers
 * through direct calls, with no transfer running. The header and status tests walk tables of
 * cases, while the handler tests step one object through a sequence in which each expectation
 * depends on the calls before it. Handlers come from NewWithLabel and end with Release.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Network/WebRequest/DownloadHandler.h"
#include "Runtime/Network/WebRequest/ResponseHeaders.h"
#include "Runtime/Network/WebRequest/StatusHelper.h"
#include "Runtime/Network/WebRequest/UploadHandler.h"

namespace
{
// Parses and formats in one go, so each expected text covers both functions. Returning std::string
// copies the characters before the temporary that FormatResponseHeaders returns is destroyed.
std::string Formatted(const char* text)
{
    ResponseHeaderMap map;
    ParseResponseHeaders(map, text);
    return FormatResponseHeaders(map).c_str();
}
} // namespace

TEST(ResponseHeaders, ParsingFollowsTheFieldRules)
{
    struct Case { const char* text; const char* formatted; };
    const Case cases[] = {
        { "Accept: a\r\naccept: b\r\n", "Accept: a,b\r\n" },                 // one entry, first spelling, joined without a space
        { "X: 1\nX:\nY: 2", "X: \r\nY: 2\r\n" },                            // nothing after the colon clears the value
        { "A: 1\r\nno colon here\r\nB: 2\r\n", "A: 1\r\nB: 2\r\n" },        // a line without a colon is dropped
        { "   ", "" },                                                       // only spaces add nothing
        { "", "" },
        { "Key : v  \r\n", "Key : v  \r\n" },                               // a space before the colon stays; trailing spaces kept
        { "K:    v", "K: v\r\n" },                                           // spaces after the colon are not the value's
        { "Status: HTTP/1.1 200 no error\nContent-Type: text/plain\n", "Content-Type: text/plain\r\nStatus: HTTP/1.1 200 no error\r\n" },
        { "b: 1\na: 2\nB2: 3\n", "a: 2\r\nb: 1\r\nB2: 3\r\n" },              // keys ordered ignoring case, a prefix first
    };
    // The std::string on one side makes this a comparison of contents, not of pointers; the input
    // text is printed when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(c.formatted, Formatted(c.text)) << c.text;
    // Null text counts as no input: the result is 0 and the map stays empty.
    ResponseHeaderMap map;
    EXPECT_EQ(0, ParseResponseHeaders(map, nullptr));
    EXPECT_TRUE(map.empty());
}

TEST(ResponseHeaders, AddReplacesOrJoins)
{
    ResponseHeaderMap map;
    AddResponseHeader(map, core::string("Set"), core::string("1"), false);
    // The last argument chooses between joining (false) and replacing (true). Keys match whatever
    // their case, so SET joins the entry made by Set.
    AddResponseHeader(map, core::string("SET"), core::string("2"), false);
    EXPECT_STREQ("Set: 1,2\r\n", FormatResponseHeaders(map).c_str());
    // Replacing drops the joined 1,2 but keeps the key's first spelling, so Set is printed and not
    // set.
    AddResponseHeader(map, core::string("set"), core::string("3"), true);
    EXPECT_STREQ("Set: 3\r\n", FormatResponseHeaders(map).c_str());
}

TEST(StatusHelper, ErrorAndRedirectRanges)
{
    struct Case { int64_t code; bool error; bool redirect; bool expectsContent; };
    // The pairs around each limit matter: 399 and 400 for errors, 308 and 309 for redirects. 304
    // and 306 lie inside the redirect range but are excluded, so they still expect content. A
    // negative code such as -1004 is neither an error nor a redirect.
    const Case cases[] = {
        { 200, false, false, true }, { 399, false, false, true }, { 400, true, false, true }, { 500, true, false, true },
        { 300, false, true, false }, { 304, false, false, true }, { 306, false, false, true }, { 307, false, true, false },
        { 308, false, true, false }, { 309, false, false, true }, { 100, false, false, false }, { 101, false, false, false },
        { -1004, false, false, true },
    };
    for (const Case& c : cases)
    {
        StatusHelper status;
        status.SetStatusCode(c.code);
        EXPECT_EQ(c.error, status.IsError()) << c.code;
        EXPECT_EQ(c.redirect, status.IsRedirect()) << c.code;
        EXPECT_EQ(c.expectsContent, status.ExpectsContent()) << c.code;
    }
}

TEST(UploadHandlerRaw, ReadsTheCopyAndFailsWithoutABody)
{
    const char body[] = "abcdef";
    // The length 6 leaves out the literal's terminating zero.
    UploadHandlerRaw* raw = NewWithLabel<UploadHandlerRaw>(kMemWebRequest, body, 6u);
    // Zeroed and two bytes larger than the body, so the six bytes read end as a C string for the
    // comparison below.
    char out[8] = {};
    // The result counts bytes, not elements: 2 * 2 gives 4.
    EXPECT_EQ(4u, raw->Read(out, 2, 2));
    EXPECT_FLOAT_EQ(4.0f / 6.0f, raw->GetProgress());
    EXPECT_EQ(2u, raw->GetRemaining());
    // Eight bytes are asked for but two remain, so the read is short.
    EXPECT_EQ(2u, raw->Read(out + 4, 1, 8));
    // A body read to its end answers 0, which differs from the failure value, and leaves the
    // destination untouched.
    EXPECT_EQ(0u, raw->Read(out, 1, 1));
    EXPECT_STREQ("abcdef", out);
    raw->Rewind();
    EXPECT_EQ(6u, raw->GetRemaining());
    raw->Release();

    // Either a null pointer or a zero length is enough to leave the handler without a body.
    for (UploadHandlerRaw* empty : { NewWithLabel<UploadHandlerRaw>(kMemWebRequest, nullptr, 5u), NewWithLabel<UploadHandlerRaw>(kMemWebRequest, body, 0u) })
    {
        // This is kReadFailed, written out as a number.
        EXPECT_EQ(4294967295u, empty->Read(out, 1, 1));
        EXPECT_EQ(1.0f, empty->GetProgress());
        empty->Release();
    }
}

TEST(DownloadHandlerBuffer, ProgressFollowsTheReservedLength)
{
    DownloadHandlerBuffer* buffer = NewWithLabel<DownloadHandlerBuffer>(kMemWebRequest);
    EXPECT_EQ(0.0f, buffer->GetProgress());
    buffer->ReceiveContentLength(10);
    EXPECT_EQ(3u, buffer->ReceiveData("abc", 3));
    EXPECT_FLOAT_EQ(0.3f, buffer->GetProgress());
    EXPECT_FALSE(buffer->IsDone());
    // Completion sets progress to 1 even though only 3 of the 10 announced bytes arrived.
    buffer->CompleteContent();
    EXPECT_TRUE(buffer->IsDone());
    EXPECT_EQ(1.0f, buffer->GetProgress());
    buffer->Release();

    // An announced length far beyond what is sensible reserves only the cap.
    DownloadHandlerBuffer* announced = NewWithLabel<DownloadHandlerBuffer>(kMemWebRequest);
    // 1 << 40 is 1 TiB; GetContentLength then reports the capped value, not the announced one.
    announced->ReceiveContentLength(1ull << 40);
    EXPECT_EQ(DownloadHandlerBuffer::kMaxContentReservation, announced->GetContentLength());
    announced->Release();
}
