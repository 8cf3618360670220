/*
 * Holds a colour setting as two colours plus up to two heap gradients that the object owns.
 * Setting a mode creates the gradients that mode needs, and they live until assignment or
 * destruction, so switching modes loses no edits. Copies are deep, so two objects do not share a
 * gradient. Readers go through the const getters, which fall back to one shared default, and
 * PrepareForEvaluation turns the gradients in use into lookup tables.
 */
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"

#include "Runtime/Core/Memory/Memory.h"

namespace
{
    const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

    Gradient* CopyGradient(const Gradient* gradient)
    {
        if (gradient == nullptr)
            return nullptr;
        return new (kMemParticles, 16, __FILE__, __LINE__) Gradient(*gradient);
    }

    const Gradient& DefaultGradient()
    {
        static const Gradient s_Default;
        return s_Default;
    }
}

// The pointers must be null before Reset runs, because Reset writes through any that are not.
MinMaxGradient::MinMaxGradient() : minGradient(nullptr), maxGradient(nullptr), minColor(kWhite), maxColor(kWhite), minMaxState(ModeColor)
{
    Reset(ModeColor);
}

MinMaxGradient::MinMaxGradient(const MinMaxGradient& other)
    : minGradient(CopyGradient(other.minGradient))
    , maxGradient(CopyGradient(other.maxGradient))
    , minColor(other.minColor)
    , maxColor(other.maxColor)
    , minMaxState(other.minMaxState)
{
}

MinMaxGradient& MinMaxGradient::operator=(const MinMaxGradient& other)
{
    // Without this check, self-assignment would free the gradients and then copy from the freed
    // memory.
    if (this == &other)
        return *this;
    DeleteWithLabel(minGradient, kMemParticles);
    DeleteWithLabel(maxGradient, kMemParticles);
    minGradient = CopyGradient(other.minGradient);
    maxGradient = CopyGradient(other.maxGradient);
    minColor = other.minColor;
    maxColor = other.maxColor;
    minMaxState = other.minMaxState;
    return *this;
}

MinMaxGradient::~MinMaxGradient()
{
    DeleteWithLabel(minGradient, kMemParticles);
    DeleteWithLabel(maxGradient, kMemParticles);
}

void MinMaxGradient::Reset(uint16_t mode)
{
    minColor = maxColor = kWhite;
    if (minGradient != nullptr)
        *minGradient = Gradient();
    if (maxGradient != nullptr)
        *maxGradient = Gradient();
    SetMode(mode);
}

void MinMaxGradient::SetMode(uint16_t mode)
{
    // The mode is stored first because the two Uses checks below read it.
    minMaxState = mode;
    if (UsesMaxGradient())
        GetOrCreateMaxGradient();
    if (UsesMinGradient())
        GetOrCreateMinGradient();
}

Gradient* MinMaxGradient::GetOrCreateMaxGradient()
{
    if (maxGradient == nullptr)
        maxGradient = new (kMemParticles, 16, __FILE__, __LINE__) Gradient();
    return maxGradient;
}

Gradient* MinMaxGradient::GetOrCreateMinGradient()
{
    if (minGradient == nullptr)
        minGradient = new (kMemParticles, 16, __FILE__, __LINE__) Gradient();
    return minGradient;
}

const Gradient& MinMaxGradient::GetMaxGradient() const { return maxGradient != nullptr ? *maxGradient : DefaultGradient(); }
const Gradient& MinMaxGradient::GetMinGradient() const { return minGradient != nullptr ? *minGradient : DefaultGradient(); }

void MinMaxGradient::PrepareForEvaluation(OptimizedGradient tables[2]) const
{
    if (!UsesMaxGradient())
        return;
    // The getter keeps this working when the gradient could not be allocated: the default is built
    // instead.
    tables[0].Build(GetMaxGradient());
    if (UsesMinGradient())
        tables[1].Build(GetMinGradient());
}
