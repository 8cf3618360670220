#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Color.h"

template<class T, class Enable>
struct SerializeTraits;

enum GradientMode
{
    kGradientModeBlend = 0,
    kGradientModeFixed = 1
};

// Colour gradient of up to eight colour keys and eight alpha keys over
// t = 0-1. Key times are stored as 0-65535. Colour key i's red, green and
// blue and alpha key i's alpha share entry i of the key colours.
class Gradient
{
public:
    enum { kMaxKeys = 8 };

    struct ColorKey
    {
        ColorRGBAf color;
        float time;
    };

    struct AlphaKey
    {
        float alpha;
        float time;
    };

    // Two white, opaque keys at times 0 and 1 for colour and alpha; blend mode.
    Gradient();

    // Take at most eight keys (the colour's alpha is ignored), clamp their
    // times to 0-1 and sort them by time; fewer than two keys are repaired as
    // the Validate functions do.
    void SetColorKeys(const ColorKey* keys, int count);
    void SetAlphaKeys(const AlphaKey* keys, int count);

    // Repair a key count below 2: key 1 copies key 0 (a colour key the whole
    // entry, an alpha key its alpha), at times 0 and 65535.
    void ValidateColorKeys();
    void ValidateAlphaKeys();

    // Evaluates four times at once.
    void Evaluate4(const float times[4], ColorRGBAf out[4]) const;
    // Evaluate4 converted to bytes: each component clamped to 0-1 (NaN to 0),
    // times 255, plus 0.5, truncated.
    void EvaluateColor32x4(const float times[4], ColorRGBA32 out[4]) const;
    // EvaluateColor32x4 by the blend or the fixed rule whatever the mode, for
    // callers that chose the rule once for many lookups.
    void EvaluateBlend4(const float times[4], ColorRGBA32 out[4]) const;
    void EvaluateFixed4(const float times[4], ColorRGBA32 out[4]) const;
    // Evaluate4 as four component vectors: the four lanes' red, then green,
    // blue and alpha.
    void EvaluateColor4Float(const float times[4], float components[4][4]) const;

    GradientMode GetMode() const { return static_cast<GradientMode>(m_Mode); }
    void SetMode(GradientMode mode) { m_Mode = mode; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    const ColorRGBAf& GetKey(int index) const { return m_Keys[index]; }
    uint16_t GetColorTime(int index) const { return m_ColorTimes[index]; }
    uint16_t GetAlphaTime(int index) const { return m_AlphaTimes[index]; }

private:
    void EvaluateComponents4(const float times[4], bool fixed, float components[4][4]) const;
    void EvaluateBytes4(const float times[4], bool fixed, ColorRGBA32 out[4]) const;

    // The serialized form reads and writes the keys and counts as stored.
    template<class, class>
    friend struct SerializeTraits;

    ColorRGBAf m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
    int32_t m_Mode;
};

// A gradient baked for per-particle lookups: the colours at every distinct
// key time (up to 16) with the reciprocal of each interval precomputed, so a
// lookup needs no division.
struct OptimizedGradient
{
    enum { kMaxTimes = 16 };

    void Build(const Gradient& gradient);

    ColorRGBA32 colors[kMaxTimes];
    float times[kMaxTimes] = {};
    // invDeltaTimes[i] = 1 / (times[i] - times[i - 1]) for i >= 1.
    float invDeltaTimes[kMaxTimes] = {};
    int32_t keyCount = 0;
};
