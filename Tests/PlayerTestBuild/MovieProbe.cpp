/*
 * Starts one full-screen movie and keeps a chain of timers on the host's run loop that stands in
 * for engine frames while it plays. The options have to be read first; StartMovie then stores the
 * start frame and the touch callback, and the timer feeds that callback. The end is found by
 * polling the two current-movie slots.
 */
#include "Tests/PlayerTestBuild/MovieProbe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Classes/Video/AVKitVideoPlayback.h"
#include "Classes/Video/MPVideoPlayback.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVKit.h"
#include "Platform/Video/MPMoviePlayerController.h"

namespace
{
    constexpr double kTouchFrameSeconds = 1.0 / 60.0;

    std::string s_MovieFile;
    bool s_CancelOnTouch = false;
    bool s_Started = false;
    bool s_FinishReported = false;
    int s_StartFrame = 0;
    int s_TouchFrames = 0;
    FeedTouchFrame s_Feed = nullptr;

    // Only one of the two players is started, so the movie is over when both slots are null.
    bool IsPlaying()
    {
        return AVKitVideoPlayback::currentMovieSlot != nullptr || MPVideoPlayback::currentMovieSlot != nullptr;
    }

    void TouchTick(void*)
    {
        if (!IsPlaying())
            return;
        ++s_TouchFrames;
        // The count goes up before the call: after a start in frame 1, the first tick feeds frame
        // 3 and the next frame 4.
        s_Feed(s_StartFrame + 1 + s_TouchFrames);
        // Each tick schedules the next one, so the chain ends by itself at the first tick that
        // finds no movie.
        HostRunLoop::Main().PerformAfterDelay(kTouchFrameSeconds, &TouchTick, nullptr);
    }
}

bool ReadMovieOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-play-movie") == 0)
        {
            if (i + 1 >= argc)
            {
                printf("-play-movie: a file is needed\n");
                return false;
            }
            s_MovieFile = argv[i + 1];
        }
        s_CancelOnTouch = s_CancelOnTouch || strcmp(argv[i], "-cancel-on-touch") == 0;
        if (strcmp(argv[i], "-no-avkit") == 0)
            SetAVKitInstalled(false);
    }
    return true;
}

void StartMovie(int frame, FeedTouchFrame feed)
{
    if (s_MovieFile.empty() || s_Started)
        return;
    s_Started = true;
    s_StartFrame = frame;
    s_Feed = feed;
    const VideoURL url = VideoURL::FileURL(s_MovieFile);
    const HostColor black{0.0f, 0.0f, 0.0f, 1.0f};
    const bool avkit = AVKitVideoPlayback::IsSupported();
    if (avkit)
        AVKitVideoPlayback::currentMovieSlot = AVKitVideoPlayback::initAndPlay(url, black, false, AVLayerVideoGravityResizeAspect, s_CancelOnTouch);
    else
        MPVideoPlayback::currentMovieSlot = MPVideoPlayback::initAndPlay(url, black, 0, MPMovieScalingModeAspectFit, s_CancelOnTouch);
    printf("movie started %s after frame %d at %.3f\n", avkit ? "avkit" : "media player", frame, GetHostTime());
    fflush(stdout);
    HostRunLoop::Main().PerformAfterDelay(kTouchFrameSeconds, &TouchTick, nullptr);
}

int MovieTouchFrames()
{
    return s_TouchFrames;
}

void ReportMovieEnd(int frame)
{
    // Without the started flag, the empty slots before the movie would already count as its end.
    if (!s_Started || s_FinishReported || IsPlaying())
        return;
    s_FinishReported = true;
    printf("movie finished before frame %d at %.3f\n", frame, GetHostTime());
    fflush(stdout);
}
