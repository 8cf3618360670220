#pragma once
// The owner's record a media loader is made with. The loader reads only the
// playback object (for its audio tracks) and hands the record on as the
// audio taps' client data.
class AVFoundationMediaLoader;
class AVFoundationVideoPlayback;

struct PlayerPriv
{
    AVFoundationMediaLoader* loader = nullptr;
    AVFoundationVideoPlayback* playback = nullptr;
    bool flag = false;
};
