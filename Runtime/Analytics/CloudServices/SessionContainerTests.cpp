/*
 * Exercises session folders in a real temporary folder: tests lay down or save the files, then
 * check the session's fields and the raw bytes on disk. The fixture points one SessionContainer at
 * the folder before each test; where a second container appears, it plays an earlier run or
 * another reader. Write failures are provoked by what the file system itself refuses, such as a
 * plain file or a filled folder in the way. The last test needs no folder and compares the JSON an
 * event produces.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/SessionContainer.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Files/FileTestSupport.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
class ArchiveFolder : public testing::Test
{
protected:
    void SetUp() override { session.archiveFolder = folder.Path().c_str(); }
    // A null text leaves that file out of the folder, which is how a missing "e", "s" or "g" is
    // made. A failed ASSERT here ends only this helper, so the calling test runs on.
    void MakeSession(const std::string& name, const char* e, const char* s, const char* g)
    {
        ASSERT_TRUE(WriteSessionFolder(folder.Path(), name, e, s, g));
    }

    TemporaryFolder folder;
    SessionContainer session;
};
} // namespace

TEST_F(ArchiveFolder, LoadReadsEventLinesAcrossPieces)
{
    struct Case { const char* name; std::string e; std::vector<std::pair<uint32_t, std::string>> events; };
    const std::string longText = "{\"long\":\"" + std::string(40, 'z') + "\"}";
    // A last line without its newline counts as cut short and is dropped, so {"c":3 gives no
    // event. A bracket prefix becomes flags only when it is a number with its closing bracket: (5)
    // alone is flags 5 with empty text, while (x) and (7 stay part of the text with flags 0.
    const Case cases[] = {
        { "prefixed, plain, cut short", "(1){\"a\":1}\n{\"b\":2}\n{\"c\":3", { { 1, "{\"a\":1}" }, { 0, "{\"b\":2}" } } },
        { "no number", "(x){\"a\":1}\n", { { 0, "(x){\"a\":1}" } } },
        { "flags alone", "(5)\n", { { 5, "" } } },
        { "no closing bracket", "(7{\"a\":1}\n", { { 0, "(7{\"a\":1}" } } },
        { "empty lines skipped, long line", "\n\n" + longText + "\n", { { 0, longText } } },
        { "empty", "", {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case index becomes the last digit, so the sixth name starts with 17000000005; split
        // at 100000, that is start time 170000 and counter 5, as checked after the loop.
        const std::string name = std::string("1700000000") + std::to_string(&c - cases) + ".0000abcd";
        MakeSession(name, c.e.c_str(), "{\"h\":1}", nullptr);
        // The long line has 51 characters, so with 16 bytes a piece it has to be joined from at
        // least four reads.
        char buffer[16];
        // One session is loaded for case after case, so Load must drop what the previous one left:
        // the empty "e" follows a case with one event and must give none.
        ASSERT_TRUE(session.Load(core::string(name.c_str()), buffer, sizeof(buffer)));
        ASSERT_EQ(c.events.size(), session.events.size());
        for (size_t i = 0; i < c.events.size(); ++i)
        {
            EXPECT_EQ(c.events[i].first, session.events[i]->flags);
            EXPECT_EQ(c.events[i].second, session.events[i]->text.c_str());
        }
        EXPECT_STREQ("{\"h\":1}", session.header.c_str());
        EXPECT_TRUE(session.groupText.empty()); // no "g"
        EXPECT_FALSE(session.eventsDirty || session.headerDirty);
    }
    EXPECT_EQ(17000000005u, session.sessionId);
    EXPECT_EQ(170000u, session.startTime);
    EXPECT_EQ(5u, session.counter);
}

TEST_F(ArchiveFolder, ANewSessionPassesOverTheIdsAnEarlierRunLeftInTheArchive)
{
    SessionContainer first;
    first.AssignSessionId();
    // Another process counts from 0 again: its sessions of this second (or
    // the next) hold the ids this process would take next.
    std::vector<uint64_t> taken;
    for (uint64_t second : { uint64_t(first.startTime), uint64_t(first.startTime) + 1 })
        for (uint64_t next = first.counter + 1u; next <= first.counter + 2u; ++next)
        {
            // An id is second * 100000 + counter; the 16-bit counter ends at 65535 and so fits in
            // the five lower digits.
            taken.push_back(second * 100000u + next);
            // The new session's folder need not share this hash suffix, so a taken id has to be
            // recognised by the number before the dot, not by the whole name.
            MakeSession(std::to_string(taken.back()) + ".0000abcd", "{\"old\":1}\n", "{\"h\":1}", nullptr);
        }
    session.AssignSessionId();
    for (uint64_t id : taken)
        EXPECT_NE(id, session.sessionId);
    EXPECT_EQ(session.startTime * 100000ull + session.counter, session.sessionId);
}

TEST_F(ArchiveFolder, LoadFailsWhenAFileIsMissingOrTheNameLeavesTheArchive)
{
    MakeSession("1.a", nullptr, "{}", "2");
    MakeSession("2.a", "{}\n", nullptr, "2");
    MakeSession("3.a", "(1){}\n", "{}", "3|http://127.0.0.1/x");
    char buffer[2048];
    EXPECT_FALSE(session.Load(core::string("1.a"), buffer, sizeof(buffer)));
    EXPECT_FALSE(session.Load(core::string("2.a"), buffer, sizeof(buffer)));
    // A complete folder still fails with a buffer of no bytes. The two names after it are refused
    // as names: 3.a/../3.a resolves to the very folder that loads below.
    EXPECT_FALSE(session.Load(core::string("3.a"), buffer, 0));
    EXPECT_FALSE(session.Load(core::string(".."), buffer, sizeof(buffer)));
    EXPECT_FALSE(session.Load(core::string("3.a/../3.a"), buffer, sizeof(buffer)));
    ASSERT_TRUE(session.Load(core::string("3.a"), buffer, sizeof(buffer)));
    EXPECT_STREQ("3|http://127.0.0.1/x", session.groupText.c_str());
    EXPECT_EQ(1u, session.finishingEvents);
}

TEST_F(ArchiveFolder, SavedSessionsReadBackAndShrinkFromTheFront)
{
    session.header = "{\"u\":\"me\"}";
    session.groupText = "2";
    session.headerDirty = true;
    // Flags 1 and 3 have bit 0 set, so finishingEvents starts at 2, drops to 1 with the first
    // event and to 0 when the rest go.
    for (uint32_t flags : { 1u, 0u, 3u })
    {
        SessionEvent* event = SessionEvent::Create();
        event->text = "{}";
        event->flags = flags;
        session.AddEvent(event);
        // AddEvent took its own reference; giving up the one from Create leaves the session as
        // sole holder.
        event->Release();
    }
    ASSERT_TRUE(session.Save());
    EXPECT_FALSE(session.headerDirty || session.eventsDirty);
    const std::string name = session.folderName.c_str();
    EXPECT_EQ("(1){}\n{}\n(3){}\n", ReadRawFile(folder / name + "/e"));

    session.RemoveFirstEvents(1);
    EXPECT_EQ(1u, session.finishingEvents);
    EXPECT_TRUE(session.eventsDirty);
    ASSERT_TRUE(session.SaveEvents());
    EXPECT_EQ("{}\n(3){}\n", ReadRawFile(folder / name + "/e"));
    // Ten is more than the two events left, so the removal has to stop at the end of the list.
    session.RemoveFirstEvents(10);
    EXPECT_EQ(0u, session.finishingEvents);
    EXPECT_TRUE(session.events.empty());

    EXPECT_FALSE(session.HasDeliveredMarker(session.folderName));
    ASSERT_TRUE(session.WriteDeliveredMarker(session.folderName));
    EXPECT_TRUE(session.HasDeliveredMarker(session.folderName));

    SessionContainer loaded;
    loaded.archiveFolder = session.archiveFolder;
    char buffer[2048];
    ASSERT_TRUE(loaded.Load(core::string(name.c_str()), buffer, sizeof(buffer)));
    EXPECT_STREQ("{\"u\":\"me\"}", loaded.header.c_str());
    EXPECT_STREQ("2", loaded.groupText.c_str());
    EXPECT_EQ(session.sessionId, loaded.sessionId);

    ASSERT_TRUE(loaded.DeleteFolder(core::string(name.c_str())));
    EXPECT_FALSE(RawPathExists(folder / name));
}

TEST_F(ArchiveFolder, SaveKeepsItsMarksWhenAWriteFails)
{
    // A plain file where the session folder would go.
    session.header = "{}";
    session.headerDirty = true;
    session.eventsDirty = true;
    // The identifier comes first, so that the folder name set by hand afterwards is the one Save
    // writes to.
    session.AssignSessionId();
    session.folderName = "9.x";
    ASSERT_TRUE(WriteRawFile(folder / "9.x", "in the way"));
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(session.headerDirty && session.eventsDirty);

    // The folder is there but "e" cannot be replaced (a folder in its way).
    session.folderName = "10.x";
    ASSERT_EQ(0, mkdir((folder / "10.x").c_str(), 0700));
    ASSERT_EQ(0, mkdir((folder / "10.x/e").c_str(), 0700));
    ASSERT_EQ(0, mkdir((folder / "10.x/e/keep").c_str(), 0700));
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(session.headerDirty && session.eventsDirty);
    // "s" was already written when "e" failed, yet the header's mark stays too, so a later Save
    // writes both again.
    EXPECT_EQ("{}", ReadRawFile(folder / "10.x/s"));
}

TEST_F(ArchiveFolder, AFolderThatResistsDeletionIsReported)
{
    MakeSession("5.b", "{\"a\":1}\n", "{}", nullptr);
    // Mode 0500 takes away write permission on the folder: an ordinary user cannot remove its
    // entries, but can still overwrite the files in it.
    chmod((folder / "5.b").c_str(), 0500);
    {
        UndeletableFolder refuse(folder / "5.b");
        EXPECT_FALSE(session.DeleteFolder(core::string("5.b")));
    }
    chmod((folder / "5.b").c_str(), 0700);
    EXPECT_FALSE(session.folderLocked || session.eventsDeleted || session.eventsLocked || session.headerDeleted || session.headerLocked);
    EXPECT_EQ('\n', ReadRawFile(folder / "5.b/e")[0]); // cleared so it is never sent again
    // Only the first byte is overwritten: {} becomes a newline and }, still two bytes long.
    EXPECT_EQ("\n}", ReadRawFile(folder / "5.b/s"));

    DataErrorEvent error(session.archiveFolder, core::string("5.b"), session.eventsDeleted, session.eventsLocked, session.headerDeleted,
        session.headerLocked);
    const std::string expected = "{\"type\":\"error\",\"ts\":0,\"name\":\"delete_failed\",\"custom_params\":{\"path\":\"" + folder.Path() +
        "\",\"folder\":\"5.b\",\"files\":[{\"name\":\"e\",\"result\":0,\"locked\":0},{\"name\":\"s\",\"result\":0,\"locked\":0}]}}";
    EXPECT_EQ(expected, error.ToJson(0, core::string()).c_str());
    // Bit 0 is the finish flag, so an accepting queue ends the session this event joins.
    EXPECT_EQ(1, error.flags);
}

TEST(CloudServiceEvent, JsonFormDependsOnVersionAndPrefix)
{
    CloudServiceEvent event("appStart", 0);
    event.ts = 1700000000123ull;
    // Version 0 gives the flat form and ignores the prefix. Versions 1 and 2 move the fields under
    // msg and add .v1 or .v2 to the type; an empty prefix drops its dot as well.
    EXPECT_STREQ("{\"type\":\"appStart\",\"ts\":1700000000123}", event.ToJson(0, core::string("analytics")).c_str());
    EXPECT_STREQ("{\"type\":\"analytics.appStart.v1\",\"msg\":{\"ts\":1700000000123}}", event.ToJson(1, core::string("analytics")).c_str());
    EXPECT_STREQ("{\"type\":\"appStart.v2\",\"msg\":{\"ts\":1700000000123}}", event.ToJson(2, core::string()).c_str());
}
