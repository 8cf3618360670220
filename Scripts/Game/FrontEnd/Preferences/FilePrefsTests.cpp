// The file-backed preference store on a folder of its own: what is saved
// reads back (specials, backslashes, the five types, floats exactly), what
// a save writes and deletes, the trailing line ends, a file of another
// device, the typed getters' refusals and the loading rules for bad
// entries.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "Platform/Host/UserFolders.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/FilePrefsBindings.h"
#include "Scripts/Game/FrontEnd/Preferences/FilePrefs.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    using TarvoGame::FilePrefs;

    // Folder and identifier are variables read by the doubles at each call, so a case can change
    // them and then reload. The folder has no final slash, which is why file names in the cases
    // begin with one.
    std::string s_PrefsFolder;
    std::string s_DeviceIdentifier = "a1b2c3d4e5";
    ScriptObject* PrefsFolderDouble() { return Bindings::NewString(s_PrefsFolder.c_str()); }
    ScriptObject* DeviceDouble() { return Bindings::NewString(s_DeviceIdentifier.c_str()); }

    // Passes the length along, so the text is not measured up to its first zero character.
    Ref<String> T(const std::string& text) { return String::NewFromUTF8(text.c_str(), text.size()); }

    // True only for InvalidCastException; an exception of another type passes through and fails
    // the case.
    template<class Body>
    bool RaisesInvalidCast(Body body)
    {
        try
        {
            body();
        }
        catch (InvalidCastException*)
        {
            HandledScriptException handled;
            return true;
        }
        return false;
    }

    // Gives each case an empty folder and a freshly loaded store. The store's state is static and
    // outlives a case, so SetUp has to reload it.
    class FilePrefsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A function-local static runs the registration once, however many cases use the
            // fixture.
            static const bool s_Registered = (RegisterFilePrefsBindings(), true);
            (void)s_Registered;
            // A writable array, since mkdtemp replaces the X characters in place with the name it
            // chose.
            char folder[] = "/tmp/front-prefs-XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(folder));
            s_PrefsFolder = folder;
            // Restored for each case because one of them switches to another device, and the key
            // is built from this text during Reload.
            s_DeviceIdentifier = "a1b2c3d4e5";
            Reload();
        }

        void TearDown() override
        {
            std::filesystem::remove_all(s_PrefsFolder);
        }

        // The store as a new process finds it.
        static void Reload() { FilePrefs::StaticCtor(); }

        // Asks the file system directly rather than the store, so that the cases check what is
        // really on disk.
        static bool Exists(const char* name)
        {
            struct stat status;
            return stat((s_PrefsFolder + name).c_str(), &status) == 0;
        }
        static std::string Contents(const char* name)
        {
            // Binary mode keeps line ends as they are, which the exact comparisons rely on.
            std::ifstream in(s_PrefsFolder + name, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        static void Write(const char* name, const std::string& text)
        {
            std::ofstream out(s_PrefsFolder + name, std::ios::binary);
            out << text;
        }

        // As members, the doubles are in place before SetUp runs and stay until after TearDown, so
        // each load in a case sees the test folder and identifier.
        ScopedInternalCallDouble<ScriptObject*()> m_Path{ "TarvoEngine.Application::get_persistentDataPath", &PrefsFolderDouble };
        ScopedInternalCallDouble<ScriptObject*()> m_Device{ "TarvoEngine.SystemInfo::get_deviceUniqueIdentifier", &DeviceDouble };
    };

    // Saves a table, reloads it and compares each value, first in the plain form and then
    // enciphered.
    TEST_F(FilePrefsTest, SpecialsBackslashesEveryTypeAndExactFloatsReadBackInBothForms)
    {
        // Covers bare and spaced separators, a final backslash, backslashes next to separators and
        // the empty string. Each text also serves as a key with "#" added, so keys are escaped and
        // read back too.
        const std::string texts[] = { "a:b", "x | y", "k : v", "ends in \\", "\\|\\:", "", "plain" };
        for (bool encrypt : { false, true })
        {
            SCOPED_TRACE(encrypt);
            // The second pass starts with the entries reloaded from the first; clearing them
            // ensures that the values checked are its own.
            FilePrefs::DeleteAll();
            for (size_t i = 0; i < std::size(texts); ++i)
                FilePrefs::SetString(T(texts[i] + "#"), T(texts[i]));
            FilePrefs::SetInt(T("int"), -7);
            FilePrefs::SetBool(T("bool"), true);
            // Larger than a 32-bit int can hold, so a value cut to 32 bits would show.
            FilePrefs::SetLong(T("long"), 9000000000LL);
            // A fraction with no exact binary form, a very small value and the largest finite
            // float; all must come back equal, not just close.
            const float floats[] = { 0.1f, 1e-7f, 3.4028235e38f };
            for (size_t i = 0; i < std::size(floats); ++i)
                FilePrefs::SetFloat(T("float" + std::to_string(i)), floats[i]);
            // Repeated in each pass, because Reload sets the choice back to plain.
            FilePrefs::SetEncryptOnSave(encrypt);
            FilePrefs::Save();
            EXPECT_EQ(encrypt, Exists("/prefs.dat"));
            EXPECT_NE(encrypt, Exists("/prefs.txt")) << "saving one form deletes the other";
            Reload();
            EXPECT_EQ(encrypt, FilePrefs::WasLoadedEncrypted());
            for (size_t i = 0; i < std::size(texts); ++i)
                EXPECT_EQ(texts[i], ScriptText(FilePrefs::GetString(T(texts[i] + "#")))) << texts[i];
            EXPECT_EQ(-7, FilePrefs::GetInt(T("int")));
            EXPECT_TRUE(FilePrefs::GetBool(T("bool")));
            EXPECT_EQ(9000000000LL, FilePrefs::GetLong(T("long")));
            for (size_t i = 0; i < std::size(floats); ++i)
                EXPECT_EQ(floats[i], FilePrefs::GetFloat(T("float" + std::to_string(i)))) << floats[i];
        }
        // The loop ends with the enciphered pass. The word "plain" is one of the saved texts and
        // would be found here if the file were readable.
        EXPECT_EQ(std::string::npos, Contents("/prefs.dat").find("plain")) << "enciphered";
    }

    // Follows one store through several saves, so each step depends on the state left by the one
    // before.
    TEST_F(FilePrefsTest, WhatASaveWritesAndWhenItWrites)
    {
        FilePrefs::Save();
        EXPECT_FALSE(Exists("/prefs.txt")) << "nothing changed";
        // The key is missing, so the getter adds 5 and marks the store changed; the next Save
        // therefore has something to write.
        EXPECT_EQ(5, FilePrefs::GetInt(T("volume"), 5));
        FilePrefs::Save();
        EXPECT_EQ("volume : 5 : int", Contents("/prefs.txt")) << "the added default counts as a change";
        // Removing the file behind the store's back shows whether the following Save really writes
        // again.
        unlink((s_PrefsFolder + "/prefs.txt").c_str());
        FilePrefs::Save();
        EXPECT_TRUE(Exists("/prefs.txt")) << "a save leaves the store changed";
        FilePrefs::SetString(T("name"), T("Ada"));
        FilePrefs::Save();
        EXPECT_EQ("volume : 5 : int | name : Ada : string", Contents("/prefs.txt"));
        FilePrefs::DeleteAll();
        FilePrefs::Save();
        EXPECT_TRUE(Exists("/prefs.txt"));
        // An emptied store leaves an empty file rather than none.
        EXPECT_EQ("", Contents("/prefs.txt"));
    }

    TEST_F(FilePrefsTest, TrailingLineEndsBadEntriesAndRepeatedKeysLoadByTheirRules)
    {
        struct Case
        {
            const char* what;
            const char* file;
            const char* key;
            // Together with present this separates two outcomes: a key that was dropped, and a key
            // that is kept without a value.
            const char* value;  // null: absent or without a value
            bool present;
            int errors, warnings;
        };
        // In the third row the tag is read as "int" plus the CR, hence an unknown tag with one
        // error. In the two-field row only the first entry is dropped, with one warning; the entry
        // for b is well formed.
        const Case cases[] = {
            { "a trailing CR LF", "a : 1 : int\r\n", "a", "1", true, 0, 0 },
            { "a trailing LF", "a : 1 : int\n", "a", "1", true, 0, 0 },
            { "a lone CR stays on the tag", "a : 1 : int\r", "a", nullptr, true, 1, 0 },
            { "an unknown tag", "a : 1 : number", "a", nullptr, true, 1, 0 },
            { "a value that is no int", "a : one : int", "a", nullptr, false, 0, 1 },
            { "an entry of two fields", "a : 1 | b : 2 : int", "a", nullptr, false, 0, 1 },
            { "four fields: the first three", "a : 1 : int : extra", "a", "1", true, 0, 1 },
            { "a repeated key: the later", "a : 1 : int | a : 2 : int", "a", "2", true, 0, 1 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Write("/prefs.txt", c.file);
            // Capturing starts before Reload, since the messages counted below are logged while
            // the file loads.
            LogCapture log(LogCapture::kAllowErrors);
            Reload();
            int errors = 0, warnings = 0;
            for (const CapturedLogMessage& line : log.GetMessages())
            {
                errors += line.type == kLogTypeError ? 1 : 0;
                warnings += line.type == kLogTypeWarning ? 1 : 0;
            }
            EXPECT_EQ(c.errors, errors);
            EXPECT_EQ(c.warnings, warnings);
            EXPECT_EQ(c.present, FilePrefs::HasKey(T(c.key)));
            // Read as a string so that one table can serve for present, absent and valueless keys;
            // a typed getter would raise on a key without a value.
            const Ref<String> value = FilePrefs::GetString(T(c.key));
            EXPECT_EQ(c.value != nullptr, !value.IsNull());
            if (c.value != nullptr)
            {
                EXPECT_EQ(c.value, ScriptText(value));
            }
        }
    }

    // Saves under one device identifier and loads under another, so the key no longer matches the
    // file.
    TEST_F(FilePrefsTest, AFileOfAnotherDeviceIsMovedAsideAndTheStoreStartsEmpty)
    {
        FilePrefs::SetString(T("secret"), T("42"));
        FilePrefs::SetEncryptOnSave(true);
        FilePrefs::Save();
        // Only the first four characters enter the key, so they must differ: "a1b2" becomes
        // "ffff".
        s_DeviceIdentifier = "ffff0000";
        LogCapture log;
        Reload();
        EXPECT_TRUE(log.ExpectMessage("FilePrefs: " + s_PrefsFolder + "/prefs.dat does not decipher on this device; it is moved aside and the store starts empty.", kLogTypeError));
        EXPECT_FALSE(FilePrefs::HasKey(T("secret")));
        // The flag reports a successful load, not merely that an enciphered file was found.
        EXPECT_FALSE(FilePrefs::WasLoadedEncrypted());
        // The file is moved during the load itself, before any Save could write to that path.
        EXPECT_FALSE(Exists("/prefs.dat"));
        EXPECT_TRUE(Exists("/prefs.dat.unreadable")) << "never overwritten unseen";
    }

    // The getters must refuse a value of another type, even where a conversion would lose nothing.
    TEST_F(FilePrefsTest, TheTypedGettersRefuseAnotherTypeAndTheStringGetterTakesAny)
    {
        FilePrefs::SetString(T("s"), T("7"));
        FilePrefs::SetInt(T("i"), 7);
        FilePrefs::SetFloat(T("f"), 0.5f);
        EXPECT_TRUE(RaisesInvalidCast([] { FilePrefs::GetInt(T("s")); }));
        EXPECT_TRUE(RaisesInvalidCast([] { FilePrefs::GetFloat(T("i")); }));
        // The key exists, so the default of 3 is neither returned nor stored, and the type
        // mismatch still raises.
        EXPECT_TRUE(RaisesInvalidCast([] { FilePrefs::GetLong(T("i"), 3); }));
        EXPECT_TRUE(RaisesInvalidCast([] { FilePrefs::GetBool(T("f")); }));
        EXPECT_EQ("7", ScriptText(FilePrefs::GetString(T("i"))));
        EXPECT_EQ("0.5", ScriptText(FilePrefs::GetString(T("f"))));
        EXPECT_EQ(0, FilePrefs::GetInt(T("absent")));
        EXPECT_TRUE(FilePrefs::GetString(T("absent")).IsNull());
        EXPECT_FALSE(FilePrefs::HasKey(T("absent"))) << "the getters without a default add nothing";
    }

    // On the host's own persistent data path: a child process saving a
    // table of 50 entries 200 times, each time all of one generation, is
    // killed with SIGKILL part of the way; the file it leaves loads whole as
    // one generation's table. The user folders are the run's: the test
    // start-up moves them into its temporary root before anything reads
    // them (once per process), so a root of the case's own would count only
    // when the case ran first, and later cases would write into it after
    // its removal.
    TEST(FilePrefsOnTheHost, AChildKilledDuringItsSavesLeavesTheOldOrTheNewTable)
    {
        static const bool s_Registered = (RegisterFilePrefsBindings(), true);
        (void)s_Registered;
        // Loads from the host's path and drops whatever earlier cases in the same process left in
        // the static table and flags.
        FilePrefs::StaticCtor();
        const char* root = getenv(kUserFoldersOverrideVariable);
        ASSERT_NE(nullptr, root) << "never a real home";
        const std::string folder = ScriptText(FilePrefs::get_PlainPath());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // file lies under the temporary root before anything is written.
        ASSERT_EQ(0u, folder.rfind(root, 0)) << folder;
        constexpr int kEntries = 50, kSaves = 200;
        const auto saveGeneration = [](int generation) {
            for (int i = 0; i < kEntries; ++i)
                FilePrefs::SetInt(T("entry" + std::to_string(i)), generation);
            FilePrefs::Save();
        };
        // A complete file exists before the fork, so even a child killed before its first save
        // leaves generation 0 to load.
        saveGeneration(0);
        // The child gets its own copy of the loaded table. The saves there do not change the
        // parent's memory, which is why the parent reloads from disk afterwards.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int generation = 1; generation <= kSaves; ++generation)
                saveGeneration(generation);
            // Leaves at once, without running the exit handlers and test clean-up inherited from
            // the parent.
            _exit(0);
        }
        // Waits 30 milliseconds. If the child has already finished all its saves, the checks below
        // still hold, with generation 200 in the file.
        usleep(30000);
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or it could still be saving during the
        // reload.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        {
            LogCapture log(LogCapture::kAllowErrors);
            FilePrefs::StaticCtor();
            // A clean load logs nothing, while an entry cut short would bring a warning or an
            // error. The message after the check is evaluated only when the list is not empty.
            EXPECT_TRUE(log.GetMessages().empty()) << log.GetMessages().front().message;
        }
        std::set<int> generations;
        for (int i = 0; i < kEntries; ++i)
        {
            ASSERT_TRUE(FilePrefs::HasKey(T("entry" + std::to_string(i)))) << i;
            // Each save gives all 50 entries the same number, so a second number in the set would
            // mean that two saves were mixed.
            generations.insert(FilePrefs::GetInt(T("entry" + std::to_string(i))));
        }
        ASSERT_EQ(1u, generations.size()) << "one table, never a mix";
        EXPECT_LE(*generations.begin(), kSaves);
        // Shows how far the child got and whether the signal ended it, as the result differs from
        // run to run.
        std::printf("killed: %d, the file holds generation %d of %d\n", WIFSIGNALED(status) ? 1 : 0, *generations.begin(), kSaves);
    }
}
