/*
 * Tests trace extraction and cleaning from both sides. Cleaning and argument checks are called
 * directly with handwritten text, while extraction, the log hook and thrown exceptions run through
 * ScriptInvocation on TraceProbe, so that real script frames exist. TraceProbe notes line numbers
 * and hook results in static fields, which the tests read after the invocation to build the
 * expected text. Probe registers the class and must be used to find its methods.
 */
#include "Scripts/Engine/Logging/StackTraceUtility.h"

#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace StackTraceUtilityTests
{
    using namespace TarvoEngine;

    // Has to equal the path that frames report for this file. If the file moves, this changes, and
    // so does the shortened path expected in the project folder test.
    constexpr const char* kThisFile = "Scripts/Engine/Logging/StackTraceUtilityTests.cpp";

    // Builds the cleaned location form, to be appended to a frame's name.
    std::string At(int line) { return std::string(" (at ") + kThisFile + ":" + std::to_string(line) + ")"; }

    // Script methods that native code invokes; each notes the line its frame reports.
    class TraceProbe : public ScriptObject
    {
        TARVO_CLASS_NAMED(TraceProbe, ScriptObject, "TraceProbe", "Tests", "TraceTests.dll")
    public:
        static Ref<String> Extract()
        {
            // The frame reports the line of this macro, and the next statement records it as
            // __LINE__ - 1. Nothing may be put between the two, not even a comment or blank line.
            TARVO_SCRIPT_FRAME();
            s_Line = __LINE__ - 1;
            return StackTraceUtility::ExtractStackTrace();
        }

        // A native log entry made in script code asks the hook.
        static void Hook(int32_t mode)
        {
            // As in Extract, the line number must be recorded directly below the macro.
            TARVO_SCRIPT_FRAME();
            s_Line = __LINE__ - 1;
            core::string file("Game.cpp");
            int32_t line = 7;
            // The strings are static, so text from an earlier call has to be cleared; otherwise
            // the case that expects no trace would see old content.
            s_Processed.clear();
            s_Raw.clear();
            Scripting::LogStackTraceHook(core::string("entry"), s_Processed, s_Raw, 0, file, &line, mode, 0);
        }

        // An exception with an inner one, raised on two lines.
        static void Throw()
        {
            TARVO_SCRIPT_FRAME();
            try
            {
                // Records the line of the raise that follows directly, so the two statements must
                // stay adjacent.
                s_InnerLine = __LINE__ + 1;
                RaiseExceptionByName("System", "ArgumentException", "inner");
            }
            catch (ArgumentException* inner)
            {
                HandledScriptException handled;
                // Again names the next line, where the outer exception is raised with the caught
                // one as its inner exception. Both frames are in Throw and differ just in their
                // line numbers.
                s_Line = __LINE__ + 1;
                Raise(New<InvalidOperationException>(String::NewFromUTF8("outer"), RefTo<::Exception>(inner)));
            }
        }

        // Shared by all tests in this file and overwritten by each invocation, so they are valid
        // for the latest one.
        static inline int s_Line = 0;
        static inline int s_InnerLine = 0;
        static inline core::string s_Processed;
        static inline core::string s_Raw;
    };

    // Returns the method with the given name, registering TraceProbe on the first call.
    const ScriptMethodInfo* Probe(const char* name)
    {
        // A static initializer runs once, so repeated calls do not register the class twice. The
        // result is kept and checked on every call, so a failed registration shows up in each test
        // that uses it.
        static const bool s_Registered = [] {
            ScriptRegistration r("TraceTests.dll");
            r.Class<TraceProbe>("Tests", "TraceProbe")
                .Method<&TraceProbe::Extract>("Extract")
                .Method<&TraceProbe::Hook>("Hook")
                .Method<&TraceProbe::Throw>("Throw");
            return r.GetErrorCount() == 0;
        }();
        EXPECT_TRUE(s_Registered);
        EnsureEngineScriptRegistry();
        return Scripting::FindMethod("TraceTests.dll", "Tests", "TraceProbe", name);
    }

    TEST(StackTraceUtility, ExtractStackTraceNamesTheCallerWithItsRelativeFile)
    {
        ScriptFrameScope frame;
        ScriptInvocation invocation(Probe("Extract"));
        const core::string trace = invocation.InvokeString();
        EXPECT_EQ("Tests.TraceProbe:Extract() in <" + std::string(kThisFile) + ":" + std::to_string(TraceProbe::s_Line) + ">\n", trace.c_str());
    }

    // The located field tells whether the native file and line should follow the script trace for
    // that mode.
    struct HookCase
    {
        int32_t mode;
        bool located;
    };

    TEST(StackTraceUtility, TheLogHookGivesANativeEntryTheScriptTrace)
    {
        ScriptFrameScope frame;
        // The second mode adds the flag that leaves out the native file and line; the script frame
        // must remain in both.
        const HookCase cases[] = {{kLogModeLog, true}, {kLogModeLog | static_cast<int32_t>(kLogModeNoScriptFileLine), false}};
        for (const HookCase& c : cases)
        {
            ScriptInvocation invocation(Probe("Hook"));
            invocation.AddInt(c.mode);
            invocation.Invoke();
            const std::string frameLine = "Tests.TraceProbe:Hook(Int32)";
            const std::string raw = frameLine + " in <" + kThisFile + ":" + std::to_string(TraceProbe::s_Line) + ">\n";
            EXPECT_EQ(c.located ? raw + "\n[Game.cpp line 7]" : raw, TraceProbe::s_Raw.c_str()) << c.mode;
            // Processing drops that blank line, rewrites the frame's location and ends the native
            // line with a break.
            EXPECT_EQ(frameLine + At(TraceProbe::s_Line) + "\n" + (c.located ? "[Game.cpp line 7]\n" : ""), TraceProbe::s_Processed.c_str()) << c.mode;
        }
        // No trace at all for a no-trace entry.
        ScriptInvocation invocation(Probe("Hook"));
        // Hook clears both strings before calling the hook, so an empty raw text means that
        // nothing was written.
        invocation.AddInt(kLogModeLog | kLogModeNoStackTrace);
        invocation.Invoke();
        EXPECT_TRUE(TraceProbe::s_Raw.empty());
    }

    // Raises an exception that wraps another and checks the entry that the failed invocation
    // leaves in the log.
    TEST(StackTraceUtility, AThrownChainIsLoggedWithEveryExceptionInMessageAndTrace)
    {
        ScriptFrameScope frame;
        LogCapture log(LogCapture::kAllowErrors);
        ScriptInvocation invocation(Probe("Throw"));
        invocation.contextInstanceID = 12;
        invocation.Invoke();
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // Two exceptions were raised, but the chain has to arrive as a single entry.
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(kLogTypeException, messages[0].type);
        // The outer exception comes first, and the inner one follows the arrow.
        EXPECT_EQ("InvalidOperationException: outer ---> ArgumentException: inner", messages[0].message);
        // The native caller's stack (the extraction's own frame) is cut off.
        EXPECT_EQ("Tests.TraceProbe:Throw()" + At(TraceProbe::s_Line) + "\nCaused by ArgumentException: inner\nTests.TraceProbe:Throw()" +
                      At(TraceProbe::s_InnerLine) + "\n",
            messages[0].strippedStackTrace);
    }

    TEST(StackTraceUtility, ExtractingFromNullOrANonExceptionRaisesArgumentException)
    {
        ScriptFrameScope frame;
        // One null and one String, the two kinds of input that the cast inside the extraction
        // turns into null.
        for (const Ref<ScriptObject>& notAnException : {Ref<ScriptObject>(), Ref<ScriptObject>(String::NewFromUTF8("text"))})
        {
            Ref<String> message;
            Ref<String> trace;
            bool raised = false;
            try
            {
                StackTraceUtility::ExtractStringFromExceptionInternal(notAnException, message, trace);
            }
            catch (ArgumentException*)
            {
                HandledScriptException handled;
                raised = true;
            }
            // Stays false if the call returns normally, so a missing exception fails the test.
            EXPECT_TRUE(raised);
        }
    }

    // One input text with the result for each strip setting. Where the two are equal, stripping
    // must make no difference to that kind of line.
    struct CleanCase
    {
        const char* what;
        const char* text;
        const char* stripped;
        const char* kept; // strip off
    };

    TEST(StackTraceUtility, PostprocessingCleansEveryKindOfLine)
    {
        ScriptFrameScope frame;
        // Several rows show the two modes apart: in the base-library run, stripping leaves
        // "System.Array:Sort()" without a location, while the other mode keeps both System lines
        // with theirs.
        const CleanCase cases[] = {
            {"frame", "  Game.Player:Update() in <Game/Player.cpp:12>  \n", "Game.Player:Update() (at Game/Player.cpp:12)\n",
                "Game.Player:Update() (at Game/Player.cpp:12)\n"},
            {"blank, separator and runtime lines", "\n--- end of inner\n(wrapper native) X:Y()\nGame.A:B()\n\n", "Game.A:B()\n", "Game.A:B()\n"},
            {"prefix, offset and backslashes", "at Game.C:D() [0x0001] in <Game\\C.cpp:3>", "Game.C:D() (at Game/C.cpp:3)\n", "Game.C:D() (at Game/C.cpp:3)\n"},
            {"a run of base-library frames", "System.Collections.Generic.List`1:Sort() in <a.cpp:1>\nSystem.Array:Sort() in <b.cpp:2>\nGame.A:B()",
                "System.Array:Sort()\nGame.A:B()\n",
                "System.Collections.Generic.List`1:Sort() (at a.cpp:1)\nSystem.Array:Sort() (at b.cpp:2)\nGame.A:B()\n"},
            {"a last base-library frame keeps its place", "Game.A:B()\nSystem.Array:Sort() in <b.cpp:2>", "Game.A:B()\nSystem.Array:Sort() (at b.cpp:2)\n",
                "Game.A:B()\nSystem.Array:Sort() (at b.cpp:2)\n"},
            {"engine logging frames", "TarvoEngine.Debug:Log(Object)\nTarvoEngine.Logger:Log(LogType, Object)\nGame.A:B()", "Game.A:B()\n",
                "TarvoEngine.Debug:Log(Object)\nTarvoEngine.Logger:Log(LogType, Object)\nGame.A:B()\n"},
            {"the native caller's stack", "Game.A:B()\nTarvoEngine.StackTraceUtility:ExtractStringFromExceptionInternal(Object, String, String)\nGame.A:B()",
                "Game.A:B()\n", "Game.A:B()\nTarvoEngine.StackTraceUtility:ExtractStringFromExceptionInternal(Object, String, String)\nGame.A:B()\n"},
            {"a log location line", "Game.A:B() in <g.cpp:1>\n\n[Runtime/Mono/X.cpp line 51]", "Game.A:B() (at g.cpp:1)\n[Runtime/Mono/X.cpp line 51]\n",
                "Game.A:B() (at g.cpp:1)\n[Runtime/Mono/X.cpp line 51]\n"},
        };
        for (const CleanCase& c : cases)
        {
            EXPECT_EQ(c.stripped, ScriptText(StackTraceUtility::PostprocessStacktrace(String::NewFromUTF8(c.text), true))) << c.what;
            EXPECT_EQ(c.kept, ScriptText(StackTraceUtility::PostprocessStacktrace(String::NewFromUTF8(c.text), false))) << c.what;
        }
        // Null input gives an empty string, not null.
        EXPECT_EQ("", ScriptText(StackTraceUtility::PostprocessStacktrace(Ref<String>(), true)));
    }

    // Covers both places where the folder is removed: first the cleaning of existing text, then
    // the formatting of a new trace.
    TEST(StackTraceUtility, TheProjectFolderIsLeftOutOfPaths)
    {
        ScriptFrameScope frame;
        // The folder and the path both use backslashes here, so the match depends on both being
        // converted to forward slashes.
        StackTraceUtility::SetProjectFolder(String::NewFromUTF8("C:\\work\\game\\"));
        EXPECT_EQ("Game.E:F() (at Assets/e.cpp:4)\n",
            ScriptText(StackTraceUtility::PostprocessStacktrace(String::NewFromUTF8("Game.E:F() in <C:\\work\\game\\Assets\\e.cpp:4>"), true)));
        // With this folder the file's own path shortens to "Logging/StackTraceUtilityTests.cpp".
        StackTraceUtility::SetProjectFolder(String::NewFromUTF8("Scripts/Engine/"));
        ScriptInvocation invocation(Probe("Extract"));
        EXPECT_EQ("Tests.TraceProbe:Extract() in <Logging/StackTraceUtilityTests.cpp:" + std::to_string(TraceProbe::s_Line) + ">\n",
            invocation.InvokeString().c_str());
        // The folder is static and would outlast this test; tests that expect full paths need it
        // empty again.
        StackTraceUtility::SetProjectFolder(String::NewFromUTF8(""));
    }

    TEST(StackTraceUtility, SystemFramesAreRecognisedByTheirNamespace)
    {
        ScriptFrameScope frame;
        EXPECT_TRUE(StackTraceUtility::IsSystemFrame(String::NewFromUTF8("System.Array:Sort()")));
        // "Game.Systems" contains the word System but does not start with it, so a search anywhere
        // in the line would give the wrong answer.
        EXPECT_FALSE(StackTraceUtility::IsSystemFrame(String::NewFromUTF8("Game.Systems:Run()")));
        EXPECT_FALSE(StackTraceUtility::IsSystemFrame(String::NewFromUTF8("TarvoEngine.Debug:Log(Object)")));
    }
}
