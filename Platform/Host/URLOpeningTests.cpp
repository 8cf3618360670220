/*
 * Checks the way from a piece of text to an opened URL in three steps: the filter alone over a
 * table of accepted and refused texts, OpenURL with a recording back end installed, and the
 * desktop back end run against a fake xdg-open script. The last two change process-wide state, the
 * installed opener and PATH, and put it back before any check that could end the test early.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/HostTestSupport.h"
#include "Platform/Host/URLOpening.h"
#include "Tests/Support/LogSink.h"

TEST(URLOpening, OnlyAbsoluteWebAndMailURLsOfPrintableTextAreOpened)
{
    const struct
    {
        const char* url;
        bool openable;
    } cases[] = {
        { "https://x.test/", true },
        { "http://x.test", true },
        { "HTTPS://x.test/a?b=c#d", true },
        { "mailto:someone@x.test", true },
        { "file:/etc", false },
        { "file:///etc/passwd", false },
        { "-x", false },
        { "--help", false },
        { "https:x.test", false },
        { "https://", false },
        { "https:///path", false },
        { "mailto:", false },
        { "javascript:alert(1)", false },
        { "ftp://x.test/", false },
        { "httpx://x.test/", false },
        { "https://x.test/a b", false },
        { "https://x.test/\n", false },
        { "https://x.test/\xc3\xa9", false },
        { "", false },
        { nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.openable, IsOpenableURL(c.url)) << (c.url != nullptr ? c.url : "<null>");
}

TEST(URLOpening, TheInstalledOpenerGetsOpenableURLsAndTheRestIsLogged)
{
    HeadlessURLOpener opener;
    SetURLOpener(&opener);
    LogCapture log(LogCapture::kAllowErrors);
    EXPECT_TRUE(OpenURL("https://x.test/"));
    EXPECT_FALSE(OpenURL("file:/etc"));
    EXPECT_FALSE(OpenURL("-x"));
    // Restored before the ASSERTs: they return on failure, and the installed pointer would then
    // outlive the local opener.
    SetURLOpener(nullptr);
    ASSERT_EQ(1u, opener.GetOpenedURLs().size());
    EXPECT_STREQ("https://x.test/", opener.GetOpenedURLs()[0].c_str());
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    // One message per call, in call order: the opened URL first, then the two refused texts in
    // quotes.
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(kLogTypeLog, messages[0].type);
    EXPECT_NE(std::string::npos, messages[0].message.find("https://x.test/"));
    EXPECT_EQ(kLogTypeWarning, messages[1].type);
    EXPECT_NE(std::string::npos, messages[1].message.find("'file:/etc'"));
    EXPECT_NE(std::string::npos, messages[2].message.find("'-x'"));
}

TEST(URLOpening, TheDesktopOpenerPassesTheURLAsOneArgumentWithoutAShell)
{
    TemporaryFolder folder;
    const std::string script = folder.File("xdg-open");
    // Prints the argument count and the first argument. The result is written under another name
    // and moved into place, so the polling below cannot read half of it.
    const std::string body = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.tmp\" && mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n";
    ASSERT_TRUE(WriteFileAtomically(script.c_str(), body.c_str(), body.size()));
    ASSERT_EQ(0, chmod(script.c_str(), 0755));
    const char* oldPath = getenv("PATH");
    // Copied at once, since the setenv below may invalidate the pointer from getenv.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (folder.path + ":/usr/bin:/bin").c_str(), 1);
    // Text a shell would split or run.
    const char* const url = "https://x.test/?a=1;touch${IFS}pwned&b=$(id)|c`id`";
    DesktopURLOpener opener;
    opener.Open(url);
    setenv("PATH", savedPath.c_str(), 1);
    core::string args;
    // Open does not wait for the child, so the result is polled for, for at most 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ReadWholeFile(folder.File("args").c_str(), args) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A count of 1 and the unchanged text show that nothing split or expanded the URL.
    EXPECT_EQ(std::string("1\n") + url + "\n", args.c_str());
    struct stat status;
    EXPECT_NE(0, stat(folder.File("pwned").c_str(), &status));
}
