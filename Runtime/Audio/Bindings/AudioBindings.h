#pragma once
// The audio script API's internal calls: a clip's length, clips made by
// code, and a source's volume, pitch, clip, looping, spatial blend, play,
// stop, play state and one-shots; a mixer's exposed parameters. Each instance call turns its wrapper into
// the engine object (a null or dead one raises NullReferenceException).
void RegisterAudioBindings();
