#pragma once
// Serialized forms of the math and colour values and of Hash128:
//   "Vector3f"    x, y, z ("float"), node meta kMetaVectorValue
//   "Vector4f"    x, y, z, w ("float"), node meta kMetaVectorValue
//   "Quaternionf" x, y, z, w ("float"), node meta kMetaVectorValue
//   "ColorRGBA"   version 1: r, g, b, a ("float"), node meta kMetaVectorValue
//   "ColorRGBA"   version 2: rgba ("unsigned int"), the bytes r, g, b, a;
//                 in JSON r, g, b, a ("UInt8") and no version
//   "Hash128"     bytes[0] .. bytes[15] ("UInt8")
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Vector3f> : ValueTypeSerializeTraits<12>
{
    static const char* GetTypeString(const Vector3f*) { return "Vector3f"; }
    template<class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template<>
struct SerializeTraits<Vector4f> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const Vector4f*) { return "Vector4f"; }
    template<class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template<>
struct SerializeTraits<Quaternionf> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const Quaternionf*) { return "Quaternionf"; }
    template<class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template<>
struct SerializeTraits<ColorRGBAf> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const ColorRGBAf*) { return "ColorRGBA"; }
    template<class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

// The JSON form of an 8-bit colour: its four channel bytes.
template<class TransferFunction>
void TransferColor32Channels(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a, TransferFunction& transfer)
{
    transfer.Transfer(r, "r");
    transfer.Transfer(g, "g");
    transfer.Transfer(b, "b");
    transfer.Transfer(a, "a");
}

template<>
struct SerializeTraits<ColorRGBA32> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const ColorRGBA32*) { return "ColorRGBA"; }
    template<class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsJson)
        {
            TransferColor32Channels(data.r, data.g, data.b, data.a, transfer);
            return;
        }
        transfer.SetVersion(2);
        uint32_t rgba = uint32_t(data.r) | uint32_t(data.g) << 8 | uint32_t(data.b) << 16 | uint32_t(data.a) << 24;
        transfer.Transfer(rgba, "rgba");
        if constexpr (TransferFunction::kIsReading)
        {
            // The value was swapped (or converted and swapped) as a number;
            // reversing it once more keeps the four bytes in their stored
            // order, r first, in both byte orders.
            if (transfer.ConvertEndianess())
                SwapEndianBytes(rgba);
            data = ColorRGBA32{ uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24) };
        }
    }
};

template<>
struct SerializeTraits<Hash128> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const Hash128*) { return "Hash128"; }
    template<class TransferFunction>
    static void Transfer(Hash128& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = { "bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]", "bytes[5]",
            "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]",
            "bytes[14]", "bytes[15]" };
        uint8_t* bytes = reinterpret_cast<uint8_t*>(data.u64);
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
