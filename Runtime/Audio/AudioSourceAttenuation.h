#pragma once
// A source's distance attenuation (its roll-off), which the kit asks for
// every 3D channel, and the refresh of its channels' cone orientation.
namespace AudioKit { class Channel; }
class AudioSource;

// The roll-off of the source's mode at that distance, in 0..1.
float ComputeRolloffAttenuation(const AudioSource& source, float distance);
// The roll-off at the first listener's distance (0 without one), or the
// spatializer's own attenuation when its plugin gives one.
float ComputeSourceAttenuation(const AudioSource& source);
// The kit's 3D roll-off callback: the owning source's attenuation; 1 for a
// channel no source owns and for a source whose spatializer attenuates.
float RolloffCallback(AudioKit::Channel* channel, float distance);
// Sends every live channel's cone orientation again.
void RefreshConeOrientations(AudioSource& source);
