/*
 * Moves a gradient through a transfer with all eight key slots and all sixteen times, used or not,
 * so the streamed size is fixed. The JSON and safe readers first look at the stored version to
 * choose between float and 8-bit keys; other transfers go straight to floats. After a read the
 * counts are limited to eight, and only then does JSON input go through validation.
 */
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"

#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
    // Stored field names by slot. They become part of the type tree, so renaming one changes the
    // serialized form.
    const char* const kKeyNames[Gradient::kMaxKeys] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
    const char* const kColorTimeNames[Gradient::kMaxKeys] = { "ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7" };
    const char* const kAlphaTimeNames[Gradient::kMaxKeys] = { "atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7" };

    template<class TransferFunction>
    void TransferFloatKeys(ColorRGBAf* keys, TransferFunction& transfer)
    {
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            transfer.Transfer(keys[i], kKeyNames[i], kMetaInternalField);
    }

    // Gradients of version 1 (JSON text without a version, and older binary
    // data read safely) hold their keys as 8-bit colours.
    template<class Reader>
    void ReadColor32Keys(ColorRGBAf* keys, Reader& reader)
    {
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            ColorRGBA32 key(uint8_t(keys[i].r * 255.0f), uint8_t(keys[i].g * 255.0f), uint8_t(keys[i].b * 255.0f), uint8_t(keys[i].a * 255.0f));
            reader.Transfer(key, kKeyNames[i], kMetaInternalField);
            // A key that was not read keeps its float value. Converting it regardless would lose
            // precision: 0.5 becomes 127 and would come back as about 0.498.
            if (reader.DidReadLastProperty())
                keys[i] = ColorRGBAf(key.r / 255.0f, key.g / 255.0f, key.b / 255.0f, key.a / 255.0f);
        }
    }
}

template<class TransferFunction>
void SerializeTraits<Gradient>::Transfer(Gradient& data, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // The two readers ask for the version through different members. The branches are discarded at
    // compile time for other transfers, which therefore need neither member.
    if constexpr (std::is_same_v<TransferFunction, JsonTreeReader>)
    {
        if (transfer.GetVersion() <= 1)
            ReadColor32Keys(data.m_Keys, transfer);
        else
            TransferFloatKeys(data.m_Keys, transfer);
    }
    else if constexpr (std::is_same_v<TransferFunction, SafeReader>)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
            ReadColor32Keys(data.m_Keys, transfer);
        else
            TransferFloatKeys(data.m_Keys, transfer);
    }
    else
        TransferFloatKeys(data.m_Keys, transfer);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        transfer.Transfer(data.m_ColorTimes[i], kColorTimeNames[i], kMetaInternalField);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        transfer.Transfer(data.m_AlphaTimes[i], kAlphaTimeNames[i], kMetaInternalField);
    transfer.Transfer(data.m_Mode, "m_Mode", kMetaInternalField);
    transfer.Transfer(data.m_NumColorKeys, "m_NumColorKeys", kMetaInternalField);
    transfer.Transfer(data.m_NumAlphaKeys, "m_NumAlphaKeys", kMetaInternalField);
    // The counts end at byte 166, and this pads the stream to 168.
    transfer.Align();
    // The key arrays hold eight keys; a larger stored count must not let
    // users index past them.
    if constexpr (TransferFunction::kIsReading)
    {
        // A stored 200 becomes 8; smaller counts, zero included, pass unchanged.
        if (data.m_NumColorKeys > Gradient::kMaxKeys)
            data.m_NumColorKeys = Gradient::kMaxKeys;
        if (data.m_NumAlphaKeys > Gradient::kMaxKeys)
            data.m_NumAlphaKeys = Gradient::kMaxKeys;
    }
    // JSON may leave out keys: fewer than two are completed as the
    // gradient's own validation does.
    if constexpr (std::is_same_v<TransferFunction, JsonTreeReader>)
    {
        data.ValidateColorKeys();
        data.ValidateAlphaKeys();
    }
}

// The template body is visible only in this source file, so a transfer type that is not
// instantiated here fails to link.
INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(Gradient)
template void SerializeTraits<Gradient>::Transfer<JsonTreeWriter>(Gradient&, JsonTreeWriter&);
template void SerializeTraits<Gradient>::Transfer<JsonTreeReader>(Gradient&, JsonTreeReader&);
