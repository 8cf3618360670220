#pragma once
// What both full-screen playbacks share: the start on the next run-loop
// turn, the game view they cover, and the engine's resumption.
#include <memory>
#include "Platform/Host/HostView.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/VideoURL.h"

// Runs the playback's start on the next run-loop turn, keeping the playback
// alive until then.
template<class Playback>
void ScheduleMovieStart(const std::shared_ptr<Playback>& playback, const VideoURL& url)
{
    struct Start
    {
        std::shared_ptr<Playback> playback;
        VideoURL url;
    };
    HostRunLoop::Main().PerformAfterDelay(0.0, [](void* userData) {
        Start* start = static_cast<Start*>(userData);
        start->playback->actuallyStartTheMovie(start->url);
        delete start;
    }, new Start{playback, url});
}

// The running controller's game view, null without one; its bounds (empty
// without one).
HostView* MovieRootView();
HostRect MovieRootViewBounds();

// Resumes the engine when it is paused: a finished playback that finishes
// again resumes it once.
void ResumeEngineAfterMovie();
