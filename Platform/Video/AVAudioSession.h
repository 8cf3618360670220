#pragma once
// The shared audio session: active or not, and its route-change
// notification, posted on the default notification centre.
extern const char AVAudioSessionRouteChangeNotification[];

void AVAudioSessionSetActive(bool active);
bool AVAudioSessionIsActive();
// What a headset plugged in or out would do: posts the route change
// (main thread).
void AVAudioSessionPostRouteChange();
