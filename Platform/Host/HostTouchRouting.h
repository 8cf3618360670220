#pragma once
// Views the shell puts over the game view take the touches that begin on
// them, in every phase; the engine never sees those. Each input source
// hands its frame's touches through the shell's router before publishing
// them. Main thread only.
#include <algorithm>
#include "Platform/Host/InputSource.h"

// True when the touch was delivered to a view over the game.
typedef bool (*HostTouchRouter)(const TouchRecord& touch);
// Null: every touch goes to the engine.
void SetHostTouchRouter(HostTouchRouter router);
HostTouchRouter GetHostTouchRouter();

// Drops from touches the ones the router delivered elsewhere.
template<class Touches>
void RouteHostTouches(Touches& touches)
{
    if (HostTouchRouter router = GetHostTouchRouter())
        touches.erase(std::remove_if(touches.begin(), touches.end(), router), touches.end());
}
