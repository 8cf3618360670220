// The test build's own options, as a child process on a small scripted
// level: the seed of the global generator, the input script fed before the
// scripts' Update, the level probe's lines, and the refusal of bad options
// before anything starts.
#include <gtest/gtest.h>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Math/Random.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
using namespace PlayerTests;

// Above the signed 32-bit maximum of 2147483647 but within the accepted 4294967295, so the run
// also shows that the option takes the upper half of the unsigned range.
constexpr uint32_t kOptionsSeed = 4000000007u;
// Must stay at 6 or more: the second input line starts at frame 6 and the probe's last listed
// frame is 5.
constexpr int kFrames = 10;
// How many zeros the expected counters line holds. That line is compared as exact text, so this
// must change together with the number of counters the probe prints.
constexpr size_t kStatCounterCount = 73;

// Without a precision, std::to_chars gives the shortest text that reads back as the same float, so
// equal text means an equal draw. It writes no terminating null, hence the string built up to
// end.ptr.
std::string Number(float value)
{
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, end.ptr);
}

// Runs as the level's fill step and returns false when the Probe object has no LevelProbe
// behaviour. "Missing" names no object of the level on purpose, which gives the "object Missing
// none" line.
bool FillProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<LevelProbe> probe = As<LevelProbe>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindBehaviour("Probe", "PlayerTests.LevelProbe"))));
    if (probe == nullptr)
        return false;
    // Frame 4 is left out between the two, so a probe that printed a whole range of frames would
    // fail the comparison.
    probe->frames = Array<int32_t>::New(2);
    (*probe->frames)[0] = 3;
    (*probe->frames)[1] = 5;
    probe->objects = New<List<Ref<String>>>();
    probe->objects->Add(String::NewFromUTF8("Marker"));
    probe->objects->Add(String::NewFromUTF8("Missing"));
    return true;
}

// Behaviours find their objects by name, so the two lists must agree. Marker's coordinates are
// exact in binary, which lets the test spell out their bits: 10 is 1.25 * 8, or 41200000.
ScriptedLevel MakeOptionsLevel()
{
    ScriptedLevel level;
    level.objects = {
        { "Dice", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Echo", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Probe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Marker", nullptr, true, Vector3f(10.0f, -2.5f, 0.125f) },
    };
    level.behaviours = {
        { "Dice", "PlayerTests.RandomDraw", true },
        { "Echo", "PlayerTests.InputEcho", true },
        { "Probe", "PlayerTests.LevelProbe", true },
    };
    level.fill = &FillProbe;
    return level;
}

// Returns the matching lines in output order with the prefix kept, so they compare directly with
// full expected lines. A last line without a newline still counts, and empty output gives an empty
// list.
std::vector<std::string> WholeLinesStartingWith(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> found;
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        // Matches at the start of a line only. Near the end of the output compare shortens its
        // range, so a last line shorter than the prefix is just unequal.
        if (output.compare(start, prefix.size(), prefix) == 0)
            found.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

TEST(TestBuildOptions, TheSeedTheInputScriptAndTheProbeShapeTheRunsLog)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeOptionsLevel()));
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", "3 0 0 1 0 0\n6 0.5 0 0 -1 1\n");
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kFrames, { "-random-seed", std::to_string(kOptionsSeed), "-input-script", script });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    // The first draw of the scene is the seeded generator's first.
    Rand seeded(kOptionsSeed);
    // Comparing whole vectors also requires that there is exactly one draw line.
    EXPECT_EQ(std::vector<std::string>{ "Dice RandomDraw.Draw " + Number(seeded.GetFloat()) + " frame 0" }, WholeLinesStartingWith(run.output, "Dice RandomDraw.Draw"));

    // Each line holds from its frame on; before the first, nothing is held.
    std::vector<std::string> expectedInput;
    // With the script above, frames 1 and 2 echo zeros, 3 to 5 the first line's values and 6 to 10
    // the second's. The leading number of a script line is its frame and is not echoed.
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const char* held = frame < 3 ? "0 0 0 0 0" : frame < 6 ? "0 0 1 0 0" : "0.5 0 0 -1 1";
        expectedInput.push_back(std::string("Echo InputEcho.Input ") + held + " frame " + std::to_string(frame));
    }
    EXPECT_EQ(expectedInput, WholeLinesStartingWith(run.output, "Echo InputEcho.Input"));

    // Only the listed frames, floats as bit patterns.
    std::string counters = "counters";
    for (size_t k = 0; k < kStatCounterCount; ++k)
        counters += " 0";
    std::vector<std::string> expectedProbe;
    for (const char* frame : { "3", "5" })
    {
        const std::string prefix = std::string("probe ") + frame + " ";
        // The order is part of the check. A found object gives three lines, a missing one a single
        // line, and "collected " keeps its trailing space when nothing follows. 3f800000 is 1.0,
        // so Marker has the identity rotation and unit scale.
        for (const std::string& line : { std::string("object Marker 41200000 c0200000 3e000000"),
                 std::string("rotation Marker 00000000 00000000 00000000 3f800000"), std::string("scale Marker 3f800000 3f800000 3f800000"),
                 std::string("object Missing none"),
                 std::string("player none"), counters, std::string("collected "), std::string("levelComplete 0"),
                 std::string("alarmed 0 spawned 0 enemies 0") })
            expectedProbe.push_back(prefix + line);
    }
    EXPECT_EQ(expectedProbe, WholeLinesStartingWith(run.output, "probe "));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// No level is built here, because every run is expected to stop at its options.
TEST(TestBuildOptions, ABadSeedOrInputScriptEndsTheRunBeforeItStarts)
{
    PlayerBundle bundle;
    const std::string folder = bundle.DataFolder() + "/..";
    const std::string missing = folder + "/missing.txt";
    const std::string backwards = WriteInputFile(folder + "/backwards.txt", "5 0 0 0 0 0\n2 0 0 0 0 0\n");
    const std::string unknownKey = WriteInputFile(folder + "/unknown-key.txt", "1 0 0 0 0 0\n3 keys right\n4 keys right sideways\n");
    const std::string keysBackwards = WriteInputFile(folder + "/keys-backwards.txt", "4 keys \"left shift\"\n2 touches\n4 keys\n");
    const struct
    {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        { { "-random-seed", "seven" }, "-random-seed seven: not a number from 0 to 4294967295" },
        { { "-random-seed", "4294967296" }, "-random-seed 4294967296: not a number from 0 to 4294967295" },
        { { "-random-seed", "-1" }, "-random-seed -1: not a number from 0 to 4294967295" },
        { { "-input-script", missing }, "input script " + missing + ": cannot be read" },
        { { "-input-script", backwards }, "input script " + backwards + ": line 2: frame 2 does not follow frame 5" },
        { { "-input-script", unknownKey }, "input script " + unknownKey + ": line 3: unknown key \"sideways\"" },
        { { "-input-script", keysBackwards }, "input script " + keysBackwards + ": line 3: frame 4 does not follow key frame 4" },
        { { "-input-script" }, "-input-script: a file is needed" },
        { { "-game-kit", "full" }, "-game-kit: only \"sample\" is known" },
        { { "-game-kit" }, "-game-kit: only \"sample\" is known" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, c.arguments);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(2, run.exitStatus);
        // The message must be the entire output, so a run that logged anything else before
        // refusing would fail too.
        EXPECT_EQ(c.message + "\n", run.output);
    }
}
}
