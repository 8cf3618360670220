// The player's test build on the scripted test level, as a child process:
// start-up, the behaviours' messages frame by frame, coroutines, a thrown
// exception, and the ways a run ends or pauses, read from its log in order.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/Player/ScriptedTestLevel.h"

namespace
{
constexpr size_t kNone = std::string::npos;
constexpr double kFixedDeltaTime = 0.02;

// One behaviour message: "<object> <class>.<text> frame <frame>".
struct Message
{
    std::string object;
    std::string text;
    int frame;
    size_t line;
};

// The behaviours of the level that are enabled on active objects.
const char* const kEnabled[] = { "Early", "Parent", "Child", "Holder", "Runner", "Thrower", "Quitter" };

class RunLog
{
public:
    explicit RunLog(const std::string& output)
    {
        for (size_t start = 0; start < output.size();)
        {
            size_t end = output.find('\n', start);
            if (end == kNone)
                end = output.size();
            lines.push_back(output.substr(start, end - start));
            start = end + 1;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            Parse(lines[i], i);
    }

    // The first line equal to text (or starting with it) at or after from.
    size_t Find(const std::string& text, size_t from = 0, bool prefix = false) const
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (prefix ? lines[i].compare(0, text.size(), text) == 0 : lines[i] == text)
                return i;
        return kNone;
    }

    // The object's messages whose text starts with prefix, in order.
    std::vector<Message> Of(const std::string& object, const std::string& prefix) const
    {
        std::vector<Message> found;
        for (const Message& message : messages)
            if (message.object == object && message.text.compare(0, prefix.size(), prefix) == 0)
                found.push_back(message);
        return found;
    }

    std::vector<int> FramesOf(const std::string& object, const std::string& text) const
    {
        std::vector<int> frames;
        for (const Message& message : Of(object, text))
            if (message.text == text || message.text.compare(0, text.size() + 1, text + " ") == 0)
                frames.push_back(message.frame);
        return frames;
    }

    // The time Early's Update saw in the frame; -1 when it did not run.
    double TimeOf(int frame) const
    {
        for (const Message& message : Of("Early", "Update time "))
            if (message.frame == frame)
                return atof(message.text.c_str() + 12);
        return -1.0;
    }

    // The errors logged, in order; "logged error: " taken off.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        const std::string prefix = "logged error: ";
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                errors.push_back(line.substr(prefix.size()));
        return errors;
    }

    std::vector<std::string> lines;
    std::vector<Message> messages;

private:
    void Parse(const std::string& line, size_t index)
    {
        const size_t space = line.find(' ');
        const size_t frame = line.rfind(" frame ");
        const size_t dot = space != kNone ? line.find('.', space) : kNone;
        if (space == kNone || frame == kNone || dot == kNone || dot > frame || line.find(' ', space + 1) < dot)
            return;
        messages.push_back(Message{ line.substr(0, space), line.substr(dot + 1, frame - dot - 1), atoi(line.c_str() + frame + 7), index });
    }
};

// Start-up, the messages before the first Start, Start, the update messages
// of frames first to last, the coroutines and the exception.
void ExpectScriptedFrames(const RunLog& log, int first, int last)
{
    const size_t launched = log.Find("-> applicationDidFinishLaunching()");
    const size_t active = log.Find("-> applicationDidBecomeActive()");
    const size_t banner = log.Find(std::string("Initialize engine version: ") + kEngineVersionString);
    EXPECT_LT(launched, active);
    EXPECT_LT(active, banner);
    EXPECT_NE(kNone, banner);
    // Exactly the expected errors, each once: the engine registry's
    // missing entries and the planned exception (the error shader the
    // material code asks for is among the built-in resources).
    std::vector<std::string> errors = log.Errors();
    std::vector<std::string> expected = MissingEngineScriptEntries();
    expected.push_back("InvalidOperationException: planned failure in frame " + std::to_string(kThrowFrame));
    std::sort(errors.begin(), errors.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, errors);

    // Awake (with the fields already set) and OnEnable before any Start;
    // the disabled behaviour has Awake only, the inactive object nothing.
    size_t firstStart = kNone;
    for (const Message& message : log.messages)
        firstStart = message.text == "Start" ? std::min(firstStart, message.line) : firstStart;
    for (const char* object : kEnabled)
    {
        SCOPED_TRACE(object);
        const std::vector<Message> awake = log.Of(object, "Awake");
        const std::vector<Message> enable = log.Of(object, "OnEnable");
        ASSERT_EQ(1u, awake.size());
        ASSERT_EQ(1u, enable.size());
        EXPECT_LT(awake[0].line, enable[0].line);
        EXPECT_LT(enable[0].line, firstStart);
    }
    EXPECT_EQ(1u, log.Of("Idle", "Awake").size());
    for (const char* never : { "OnEnable", "Start", "Update", "FixedUpdate", "LateUpdate", "OnDisable" })
        EXPECT_EQ(0u, log.Of("Idle", never).size()) << never;
    EXPECT_EQ(0u, log.Of("Sleeper", "").size());
    const std::vector<Message> fields = log.Of("Holder", "Fields");
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ("Fields count 7 ratio 2.5 label seven mood 9 numbers 1,2,3 names alpha,beta titles first,second settings 4/deep partner Runner/CoroutineRunner "
              "target Child at (11, 2, 3)",
        fields[0].text);
    EXPECT_LT(fields[0].line, firstStart);

    // Start once, in the frame of the first Update and before it; Update
    // and LateUpdate once a frame; the -100 class first in each.
    std::vector<int> frames;
    for (int frame = first; frame <= last; ++frame)
        frames.push_back(frame);
    for (const char* object : kEnabled)
    {
        SCOPED_TRACE(object);
        const std::vector<Message> start = log.Of(object, "Start");
        const std::vector<Message> update = log.Of(object, "Update time ");
        ASSERT_EQ(1u, start.size());
        ASSERT_FALSE(update.empty());
        EXPECT_LT(start[0].line, update[0].line);
        EXPECT_EQ(first, start[0].frame);
        EXPECT_EQ(frames, log.FramesOf(object, "Update"));
        EXPECT_EQ(frames, log.FramesOf(object, "LateUpdate"));
    }
    for (const char* kind : { "FixedUpdate", "Update time ", "LateUpdate" })
    {
        int frame = -1;
        for (const Message& message : log.messages)
        {
            if (message.text.compare(0, strlen(kind), kind) != 0 || message.frame == frame)
                continue;
            frame = message.frame;
            EXPECT_EQ("Early", message.object) << kind << " in frame " << frame;
        }
    }

    // FixedUpdate as often as the fixed steps up to the frame's time allow,
    // before Update.
    const std::vector<Message> fixed = log.Of("Early", "FixedUpdate");
    const std::vector<Message> updates = log.Of("Early", "Update time ");
    size_t fixedSeen = 0;
    for (const Message& update : updates)
    {
        while (fixedSeen < fixed.size() && fixed[fixedSeen].line < update.line)
        {
            EXPECT_EQ(update.frame, fixed[fixedSeen].frame);
            ++fixedSeen;
        }
        const double time = log.TimeOf(update.frame);
        EXPECT_EQ(size_t(std::floor(time / kFixedDeltaTime + 1e-4)) + 1, fixedSeen) << "frame " << update.frame << " time " << time;
    }

    // Coroutines started in Start.
    auto lineOf = [&log](const char* object, const std::string& text, int frame) {
        for (const Message& message : log.Of(object, text))
            if (message.frame == frame)
                return message.line;
        return kNone;
    };
    const std::vector<Message> afterNull = log.Of("Runner", "resumed after null");
    ASSERT_EQ(1u, afterNull.size());
    EXPECT_EQ(first + 1, afterNull[0].frame);
    EXPECT_LT(lineOf("Parent", "Update", first + 1), afterNull[0].line);
    EXPECT_LT(afterNull[0].line, lineOf("Early", "LateUpdate", first + 1));

    const std::vector<Message> afterSeconds = log.Of("Runner", "resumed after seconds");
    ASSERT_EQ(1u, afterSeconds.size());
    EXPECT_GE(log.TimeOf(afterSeconds[0].frame), log.TimeOf(first) + 0.1 - 1e-6);
    EXPECT_LT(log.TimeOf(afterSeconds[0].frame - 1), log.TimeOf(first) + 0.1);

    const std::vector<Message> afterFixed = log.Of("Runner", "resumed after fixed update");
    ASSERT_EQ(1u, afterFixed.size());
    EXPECT_LT(lineOf("Runner", "FixedUpdate", afterFixed[0].frame), afterFixed[0].line);
    EXPECT_LT(afterFixed[0].line, lineOf("Early", "Update", afterFixed[0].frame));

    const std::vector<Message> afterEnd = log.Of("Runner", "resumed after end of frame");
    ASSERT_EQ(1u, afterEnd.size());
    EXPECT_EQ(first, afterEnd[0].frame);
    EXPECT_LT(lineOf("Parent", "LateUpdate", first), afterEnd[0].line);
    EXPECT_LT(afterEnd[0].line, lineOf("Early", "FixedUpdate", first + 1));

    const std::vector<Message> innerEnds = log.Of("Runner", "inner ends");
    const std::vector<Message> afterInner = log.Of("Runner", "resumed after inner");
    ASSERT_EQ(1u, innerEnds.size());
    ASSERT_EQ(1u, afterInner.size());
    EXPECT_EQ(first + 2, innerEnds[0].frame);
    EXPECT_EQ(innerEnds[0].frame, afterInner[0].frame);
    EXPECT_LT(innerEnds[0].line, afterInner[0].line);

    // The exception names its method; everyone else runs in that frame and
    // the thrower again in the next.
    const std::string exception = "InvalidOperationException: planned failure in frame " + std::to_string(kThrowFrame);
    const size_t thrown = log.Find(exception);
    ASSERT_NE(kNone, thrown);
    ASSERT_LT(thrown + 1, log.lines.size());
    EXPECT_NE(kNone, log.lines[thrown + 1].find("PlayerTests.Thrower:Update()")) << log.lines[thrown + 1];
    EXPECT_EQ(1, std::count(log.lines.begin(), log.lines.end(), "logged error: " + exception));
    for (const char* object : kEnabled)
        EXPECT_NE(kNone, lineOf(object, "Update", kThrowFrame)) << object;
    EXPECT_NE(kNone, lineOf("Thrower", "Update", kThrowFrame + 1));
}

// After the last frame: OnApplicationQuit once to each behaviour, after
// the host's will-terminate when given; then OnDisable and OnDestroy as
// the objects go; status 0, nothing registered, only the main thread.
void ExpectCleanShutdown(const RunLog& log, const ChildProcessResult& run, size_t terminate)
{
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    for (const char* object : kEnabled)
    {
        SCOPED_TRACE(object);
        const std::vector<Message> quit = log.Of(object, "OnApplicationQuit");
        const std::vector<Message> disable = log.Of(object, "OnDisable");
        const std::vector<Message> destroy = log.Of(object, "OnDestroy");
        ASSERT_EQ(1u, quit.size());
        ASSERT_EQ(1u, disable.size());
        ASSERT_EQ(1u, destroy.size());
        EXPECT_LT(terminate, quit[0].line);
        EXPECT_LT(quit[0].line, disable[0].line);
        EXPECT_LT(disable[0].line, destroy[0].line);
    }
    EXPECT_NE(kNone, log.Find("objects still registered: 0"));
    EXPECT_NE(kNone, log.Find("threads left: 1"));
}

TEST(ScriptedPlayer, AFrameCapRunsEveryFrameAndShutsDownCleanly)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(0)));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 122);
    const RunLog log(run.output);
    // The two frames the shell runs when the game view appears count, then
    // one per display-link tick.
    ASSERT_NE(kNone, log.Find("frames run: 122")) << run.output;
    ExpectScriptedFrames(log, 1, 122);
    // The closing line: the frames the cap asked for, the game time of the
    // last frame and the level, still loaded.
    char closing[128];
    snprintf(closing, sizeof(closing), "Run ended after 122 frames, game time %.3f s, level 0 \"Sample\" loaded", log.TimeOf(122));
    EXPECT_NE(kNone, log.Find(closing)) << closing;
    const size_t terminate = log.Find("-> applicationWillTerminate()");
    ASSERT_NE(kNone, terminate);
    ExpectCleanShutdown(log, run, terminate);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(ScriptedPlayer, APauseRunsOneMoreFrameThenNoneUntilTheApplicationIsActiveAgain)
{
    constexpr int kPauseFrame = 20;
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(0)));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 62, { "-pause-at-frame", std::to_string(kPauseFrame) });
    const RunLog log(run.output);
    // The display link counts its ticks while paused, so fewer frames run.
    const size_t framesLine = log.Find("frames run: ", 0, true);
    ASSERT_NE(kNone, framesLine) << run.output;
    const int frames = atoi(log.lines[framesLine].c_str() + 12);
    EXPECT_LT(kPauseFrame + 2, frames);
    ExpectScriptedFrames(log, 1, frames);

    // Resigned after the frame: focus lost at once, the pause delivered in
    // the one more frame before its updates, then no frame until the
    // application is active again; there focus comes back at once and the
    // pause ends before the updates of the next frame.
    const size_t resigned = log.Find("-> applicationWillResignActive()");
    const size_t reactivated = log.Find("-> applicationDidBecomeActive()", log.Find("-> applicationDidBecomeActive()") + 1);
    ASSERT_NE(kNone, resigned);
    ASSERT_NE(kNone, reactivated);
    for (const char* object : kEnabled)
    {
        SCOPED_TRACE(object);
        const std::vector<Message> focus = log.Of(object, "OnApplicationFocus");
        const std::vector<Message> pause = log.Of(object, "OnApplicationPause");
        // The first focus message comes with the start.
        ASSERT_EQ(3u, focus.size());
        ASSERT_EQ(2u, pause.size());
        EXPECT_EQ("OnApplicationFocus False", focus[1].text);
        EXPECT_EQ(kPauseFrame, focus[1].frame);
        EXPECT_LT(resigned, focus[1].line);
        EXPECT_EQ("OnApplicationPause True", pause[0].text);
        EXPECT_EQ(kPauseFrame + 1, pause[0].frame);
        EXPECT_EQ("OnApplicationFocus True", focus[2].text);
        EXPECT_EQ(kPauseFrame + 1, focus[2].frame);
        EXPECT_LT(reactivated, focus[2].line);
        EXPECT_EQ("OnApplicationPause False", pause[1].text);
        EXPECT_EQ(kPauseFrame + 2, pause[1].frame);
    }
    for (const Message& message : log.messages)
    {
        if (message.frame == kPauseFrame + 1 && message.text.compare(0, 6, "Update") == 0)
        {
            EXPECT_LT(log.Of("Early", "OnApplicationPause True")[0].line, message.line);
        }
        if (message.frame == kPauseFrame + 2 && message.text.compare(0, 11, "FixedUpdate") == 0)
        {
            EXPECT_LT(log.Of("Quitter", "OnApplicationPause False")[0].line, message.line);
        }
        // Nothing runs between the extra frame and the reactivation.
        if (message.line > resigned && message.line < reactivated)
        {
            EXPECT_GE(kPauseFrame + 1, message.frame) << log.lines[message.line];
        }
    }
    // The paused time does not count: the frames around the pause advance
    // by less than the pause lasted.
    EXPECT_LT(log.TimeOf(kPauseFrame + 2) - log.TimeOf(kPauseFrame), 0.1);
    const size_t terminate = log.Find("-> applicationWillTerminate()");
    ASSERT_NE(kNone, terminate);
    ExpectCleanShutdown(log, run, terminate);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(ScriptedPlayer, AQuitFromScriptsEndsTheRunAfterItsFrame)
{
    constexpr int kQuitFrame = 10;
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(kQuitFrame)));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 122);
    const RunLog log(run.output);
    // Frame 10 completes (its late updates and end of frame included), and
    // no frame 11 starts: no host termination, the quit handler instead.
    ExpectScriptedFrames(log, 1, kQuitFrame);
    EXPECT_NE(kNone, log.Find("frames run: " + std::to_string(kQuitFrame)));
    for (const Message& message : log.messages)
        EXPECT_GE(kQuitFrame, message.frame) << log.lines[message.line];
    const std::vector<Message> quitting = log.Of("Quitter", "quitting");
    ASSERT_EQ(1u, quitting.size());
    EXPECT_EQ(kQuitFrame, quitting[0].frame);
    EXPECT_EQ(kNone, log.Find("-> applicationWillTerminate()"));
    ExpectCleanShutdown(log, run, quitting[0].line);
    EXPECT_LT(log.Find("threads left: 1"), log.Find("quit handler: exiting"));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
