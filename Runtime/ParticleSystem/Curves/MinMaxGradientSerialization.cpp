#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

// Version 1 stored each colour as four bytes.
template<class TransferFunction>
void MinMaxGradient::TransferColor(TransferFunction& transfer, ColorRGBAf& color, const char* name)
{
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            ColorRGBA32 bytes(255, 255, 255, 255);
            transfer.Transfer(bytes, name);
            color = ColorRGBAf(bytes.r / 255.0f, bytes.g / 255.0f, bytes.b / 255.0f, bytes.a / 255.0f);
            return;
        }
    }
    transfer.Transfer(color, name);
}

// The gradients a mode uses go through the real (made) gradient; the others
// are written as the default gradient and read into a temporary that is
// dropped. The remapper only makes sure the used gradients exist.
template<class TransferFunction>
void MinMaxGradient::TransferGradient(TransferFunction& transfer, bool used, Gradient* (MinMaxGradient::*gradient)(), const char* name)
{
    Gradient* real = used ? (this->*gradient)() : nullptr;
    if (real != nullptr)
    {
        transfer.Transfer(*real, name);
        return;
    }
    if constexpr (TransferFunction::kIsRemapping)
        return;
    Gradient stand;
    transfer.Transfer(stand, name);
}

template<class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    TransferColor(transfer, minColor, "minColor");
    TransferColor(transfer, maxColor, "maxColor");
    TransferGradient(transfer, UsesMaxGradient(), &MinMaxGradient::GetOrCreateMaxGradient, "maxGradient");
    TransferGradient(transfer, UsesMinGradient(), &MinMaxGradient::GetOrCreateMinGradient, "minGradient");
}

INSTANTIATE_TEMPLATE_TRANSFER(MinMaxGradient)
