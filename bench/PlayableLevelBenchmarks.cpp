// The game's whole frame as the shipped player plays it: the player program
// started in this process on the data builder's build, the level loaded by
// name (bench/Support/LevelPlayerRun.h), headless at 1136 × 640 on the
// OpenGL ES device with everything the level's frame runs: the scripts and
// physics, the animators, particles and audio mixing, the tile map and
// sprites, and the HUD canvas with its minimap and fog, touch controls and
// pause button, at the quality settings the build ships with. Beside it,
// the raw draw of the same frame's pixels: one of those frames recorded at
// the device's GL table and drawn again with plain GL (bench/Support/
// GLFrameCapture.h: the same vertices, textures, programs and uniforms,
// consecutive draws of one state joined into one, nothing of the engine),
// checked to give the same pixels as the frame; and the 60 Hz budget (16.6
// ms, a manual time). Both sides wait for the GPU (glFinish). With
// TARVO_PLAYABLE_FRAME_OUT set, the recorded frame's pixels (RGBA, rows from
// the bottom) are written to that file, to compare a change's frames with
// the frames before it.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/GLFrameCapture.h"
#include "bench/Support/LevelPlayerRun.h"
#include "bench/Support/PlayerFrameBench.h"

namespace
{
using namespace level_player;

RatioReporter* s_PlayableReporter = nullptr;
GLFrameCapture s_PlayableFrame;
GfxDeviceGLES* s_PlayableDevice = nullptr;

void PlayableFrame()
{
    NextFrameTime();
    TarvoRepaint();
    glFinish();
}

void PlayableWholeFrame(benchmark::State& state)
{
    for (auto _ : state)
        InDisplayContext(&PlayableFrame);
    SkipUnlessTheLevelRuns(state);
}

void PlayableRawDraw(benchmark::State& state)
{
    InDisplayContext([&] {
        s_PlayableDevice->BeginNativePluginCall();
        for (auto _ : state)
        {
            s_PlayableFrame.Replay();
            glFinish();
        }
        s_PlayableDevice->EndNativePluginCall();
    });
}

std::vector<uint8_t> ReadFrame(GLint framebuffer)
{
    std::vector<uint8_t> pixels(size_t(player_frame::kFrameWidth) * player_frame::kFrameHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(framebuffer));
    glReadPixels(0, 0, player_frame::kFrameWidth, player_frame::kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void WriteFrameIfAsked(const std::vector<uint8_t>& pixels)
{
    const char* path = getenv("TARVO_PLAYABLE_FRAME_OUT");
    if (path == nullptr || *path == 0)
        return;
    FILE* file = fopen(path, "wb");
    const bool written = file != nullptr && fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    if (file != nullptr)
        fclose(file);
    printf(written ? "The recorded frame's pixels are in %s.\n" : "The recorded frame's pixels could not be written to %s.\n", path);
}

// One frame recorded, its pixels beside the replay's; false (and why) when
// the frame could not be recorded or the replay draws other pixels.
bool RecordPlayableFrame()
{
    s_PlayableDevice = dynamic_cast<GfxDeviceGLES*>(&GetGfxDevice());
    if (s_PlayableDevice == nullptr)
    {
        printf("The player does not draw through the OpenGL ES device; no raw draw.\n");
        return false;
    }
    bool same = false;
    InDisplayContext([&] {
        s_PlayableFrame.Begin(s_PlayableDevice->GetFunctionTable());
        PlayableFrame();
        s_PlayableDevice->BeginNativePluginCall();
        const bool recorded = s_PlayableFrame.End();
        if (!recorded)
            printf("The frame could not be recorded for its raw draw: %s.\n", s_PlayableFrame.Failure().c_str());
        else
        {
            const GLint target = s_PlayableFrame.LastDrawFramebuffer();
            const std::vector<uint8_t> framed = ReadFrame(target);
            WriteFrameIfAsked(framed);
            s_PlayableFrame.Replay();
            const std::vector<uint8_t> raw = ReadFrame(target);
            size_t differing = 0;
            for (size_t p = 0; p < framed.size(); p += 4)
                differing += memcmp(&framed[p], &raw[p], 4) != 0;
            same = differing == 0;
            printf("The frame's %zu draws replay as %zu raw draws; %zu of its %d pixels differ.\n", s_PlayableFrame.RecordedDraws(),
                s_PlayableFrame.ReplayedDraws(), differing, player_frame::kFrameWidth * player_frame::kFrameHeight);
        }
        s_PlayableDevice->EndNativePluginCall();
    });
    return same;
}

void MeasurePlayableLevel()
{
    benchmark::RegisterBenchmark("PlayableLevelFrame/1136x640", PlayableWholeFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
    if (RecordPlayableFrame())
        benchmark::RegisterBenchmark("PlayableLevelRawDraw/1136x640", PlayableRawDraw)->Unit(benchmark::kMillisecond);
    else
        printf("The raw draw does not give the frame's pixels; it is not measured.\n");
    benchmark::RegisterBenchmark("FrameBudget/60Hz", FrameBudget)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(s_PlayableReporter);
}
}

TARVO_BENCHMARK_PROGRAM(PlayableLevelBenchmarks)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    s_PlayableReporter = &reporter;
    if (RunLevelPlayer(TARVO_DATA_BUILDER, &MeasurePlayableLevel, argv[0]))
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "PlayableLevelFrame/1136x640/iterations:40", "PlayableLevelRawDraw/1136x640");
        PrintTimeRatio(reporter, "PlayableLevelFrame/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    return 0;
}
