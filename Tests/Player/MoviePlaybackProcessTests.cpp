// A full-screen movie in the player's test build: the engine pauses for
// it, the movie runs its length on the virtual clock, and the engine goes
// on; a touch that ends on the catcher ends it early, a cancelled one does
// not. Without the player-view-controller framework the older movie player
// plays it.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/ScriptedTestLevel.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
struct MovieRun
{
    std::string kind;
    double started = -1.0;
    double finished = -1.0;
    int finishedBeforeFrame = 0;
    // Frames after the first whose updates ran before the movie finished.
    int updatesWhilePlaying = 0;
};

MovieRun ReadMovieRun(const std::string& output)
{
    MovieRun run;
    bool playing = false;
    for (const std::string& line : LinesStartingWith(output, ""))
    {
        int frame = 0;
        double at = 0.0;
        const size_t after = line.find(" after frame ");
        if (line.compare(0, 14, "movie started ") == 0 && after != std::string::npos
            && sscanf(line.c_str() + after, " after frame %d at %lf", &frame, &at) == 2)
        {
            run.kind = line.substr(14, after - 14);
            run.started = at;
            playing = true;
        }
        else if (sscanf(line.c_str(), "movie finished before frame %d at %lf", &frame, &at) == 2)
        {
            run.finishedBeforeFrame = frame;
            run.finished = at;
            playing = false;
        }
        else if (playing && line.find(".Update frame ") != std::string::npos && atoi(line.c_str() + line.rfind(' ')) > 1)
            ++run.updatesWhilePlaying;
    }
    return run;
}

TEST(MoviePlaybackProcess, TheEnginePausesForTheMovieAndATouchThatEndsCutsItShort)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(0)));
    VideoFixtureSpec spec;
    spec.width = 64;
    spec.height = 36;
    spec.frames = 60;
    spec.framesPerSecond = 30;
    std::string error;
    const std::string movie = bundle.DataFolder() + "/../movie.mp4";
    ASSERT_TRUE(WriteVideoFixture(spec, movie, error)) << error;
    const std::string ends = WriteInputFile(bundle.DataFolder() + "/../ends.txt", "10 touches 0 100 100\n30 touches\n");
    const std::string cancelled = WriteInputFile(bundle.DataFolder() + "/../cancelled.txt", "10 touches 0 100 100\n30 touches cancel\n");

    const struct
    {
        const char* name;
        std::vector<std::string> options;
        const char* kind;
        // Host seconds from the start to the end.
        double length;
    } cases[] = {
        { "plays its length", { "-play-movie", movie }, "avkit", 2.0 },
        // The touch lines' frames count sixtieths of a second while paused:
        // frame 30 comes 28 of them after the start. The touch begins once
        // the controller is presented.
        { "a touch ends it", { "-play-movie", movie, "-cancel-on-touch", "-input-script", ends }, "avkit", 28.0 / 60.0 },
        { "a cancelled touch does not", { "-play-movie", movie, "-cancel-on-touch", "-input-script", cancelled }, "avkit", 2.0 },
        { "the older player", { "-play-movie", movie, "-no-avkit" }, "media player", 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cap counts the display's ticks, the paused ones too.
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 200, c.options);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        const MovieRun movieRun = ReadMovieRun(run.output);
        EXPECT_EQ(c.kind, movieRun.kind) << run.output;
        ASSERT_GE(movieRun.finished, 0.0) << run.output;
        EXPECT_NEAR(c.length, movieRun.finished - movieRun.started, 0.1) << run.output;
        EXPECT_EQ(2, movieRun.finishedBeforeFrame) << "no frame ran while it played";
        EXPECT_EQ(0, movieRun.updatesWhilePlaying);
        EXPECT_NE(std::string::npos, run.output.find("OnApplicationPause True")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("OnApplicationPause False")) << run.output;
        const std::vector<std::string> framesRun = LinesStartingWith(run.output, "frames run: ");
        ASSERT_EQ(1u, framesRun.size()) << run.output;
        EXPECT_LT(2, atoi(framesRun[0].c_str())) << "the engine goes on after the movie";
    }
}
}
