#pragma once
// MinMaxGradient: a colour of the particle system. It is a colour, a
// gradient, a random colour between two colours, a random point between two
// gradients at one time, or a random point of one gradient. Gradients are
// made only for the modes that use them ("Particles" memory, 16-aligned)
// and stay allocated when the mode changes; one not made reads as the
// default gradient.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Gradient.h"

class MinMaxGradient
{
public:
    enum Mode : uint16_t
    {
        ModeColor = 0,
        ModeGradient = 1,
        ModeRandomBetweenTwoColors = 2,
        ModeRandomBetweenTwoGradients = 3,
        ModeRandomColor = 4
    };

    // Mode 0, both colours white, no gradients.
    MinMaxGradient();
    MinMaxGradient(const MinMaxGradient& other);
    MinMaxGradient& operator=(const MinMaxGradient& other);
    ~MinMaxGradient();

    // Both colours white, the gradients made so far back to the default,
    // then the mode.
    void Reset(uint16_t mode);
    // Modes 1, 3 and 4 make the max gradient, mode 3 the min gradient too;
    // no mode frees one.
    void SetMode(uint16_t mode);
    // Null without the memory: the value goes on as the default gradient.
    Gradient* GetOrCreateMaxGradient();
    Gradient* GetOrCreateMinGradient();
    // The default gradient until a mode made it.
    const Gradient& GetMaxGradient() const;
    const Gradient& GetMinGradient() const;
    bool HasMaxGradient() const { return maxGradient != nullptr; }
    bool HasMinGradient() const { return minGradient != nullptr; }

    // The gradients in use in their fast form: modes 1 and 4 the max
    // gradient into tables[0], mode 3 the max into tables[0] and the min
    // into tables[1]; other modes touch nothing.
    void PrepareForEvaluation(OptimizedGradient tables[2]) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    // "MinMaxGradient" version 2: minMaxState, minColor, maxColor,
    // maxGradient, minGradient; version 1 stored the colours as bytes.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template<class TransferFunction>
    void TransferColor(TransferFunction& transfer, ColorRGBAf& color, const char* name);
    template<class TransferFunction>
    void TransferGradient(TransferFunction& transfer, bool used, Gradient* (MinMaxGradient::*gradient)(), const char* name);
    bool UsesMaxGradient() const { return minMaxState == ModeGradient || minMaxState == ModeRandomBetweenTwoGradients || minMaxState == ModeRandomColor; }
    bool UsesMinGradient() const { return minMaxState == ModeRandomBetweenTwoGradients; }

    Gradient* minGradient;
    Gradient* maxGradient;

public:
    ColorRGBAf minColor;
    ColorRGBAf maxColor;
    uint16_t minMaxState;
};
