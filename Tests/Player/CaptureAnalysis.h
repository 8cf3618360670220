#pragma once
// Reading a captured mix ("-capture-audio FILE": a 32-bit float stereo WAV
// file at 48 kHz) and measuring the tones in it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Tests/Support/FileBytes.h"

constexpr double kCaptureRate = 48000.0;

struct StereoCapture
{
    std::vector<float> left;
    std::vector<float> right;
};

inline StereoCapture ReadStereoCapture(const std::string& path)
{
    const std::vector<unsigned char> wav = ReadFileBytes(path);
    StereoCapture capture;
    for (size_t at = 44; at + 8 <= wav.size(); at += 8)
    {
        float frame[2];
        std::memcpy(frame, wav.data() + at, sizeof(frame));
        capture.left.push_back(frame[0]);
        capture.right.push_back(frame[1]);
    }
    return capture;
}

// The amplitude of a sine of that frequency in samples [begin, begin +
// length), Hann-windowed so that the other tones of the mix leak little.
inline double ToneAmplitude(const std::vector<float>& samples, size_t begin, size_t length, double frequency)
{
    const double pi = 3.14159265358979323846;
    double re = 0.0;
    double im = 0.0;
    double windowSum = 0.0;
    for (size_t i = 0; i < length && begin + i < samples.size(); ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(length - 1));
        const double phase = 2.0 * pi * frequency * double(i) / kCaptureRate;
        re += window * samples[begin + i] * std::cos(phase);
        im += window * samples[begin + i] * std::sin(phase);
        windowSum += window;
    }
    return windowSum > 0.0 ? 2.0 * std::sqrt(re * re + im * im) / windowSum : 0.0;
}

// The tone's amplitude over both sides (a mono sound panned at constant
// power keeps it wherever it is heard).
inline double StereoToneAmplitude(const StereoCapture& capture, size_t begin, size_t length, double frequency)
{
    const double left = ToneAmplitude(capture.left, begin, length, frequency);
    const double right = ToneAmplitude(capture.right, begin, length, frequency);
    return std::sqrt(left * left + right * right);
}

// The largest of it over windows of 2048 frames, half a window apart,
// through the whole capture.
inline double LoudestStereoTone(const StereoCapture& capture, double frequency)
{
    constexpr size_t kWindow = 2048;
    double loudest = 0.0;
    for (size_t begin = 0; begin + kWindow <= capture.left.size(); begin += kWindow / 2)
        loudest = std::max(loudest, StereoToneAmplitude(capture, begin, kWindow, frequency));
    return loudest;
}

// A sound whose pitch moves from the frequency on: its tone over a window
// starting anywhere from `before` frames before the clock to a block after
// it, at its strongest. The probe sees a source playing from the frame
// after the one that started it, so its sound may begin a frame early.
inline double StereoToneNear(const StereoCapture& capture, size_t clock, size_t before, size_t window, double frequency)
{
    constexpr size_t kStep = 128;
    constexpr size_t kAfter = 1024;
    double strongest = 0.0;
    for (size_t begin = clock > before ? clock - before : 0; begin <= clock + kAfter; begin += kStep)
        strongest = std::max(strongest, StereoToneAmplitude(capture, begin, window, frequency));
    return strongest;
}
