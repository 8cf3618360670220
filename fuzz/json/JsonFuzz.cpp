// The JSON reader under arbitrary input: the text is read, copied and in
// place, into a structure with a field of every kind the serializers know
// (scalars, flagged bytes and 64-bit hexadecimal values, strings, arrays,
// nested and versioned structures, the engine's value types, references).
// What was read is written again and must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/GradientSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Matrix4x4Serialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectOffsetSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "fuzz/FuzzEngineStartup.h"

namespace
{
// A nested structure that carries a version. EveryKind holds it both as a single field and as
// array elements, so versions are also read inside an array.
struct Leaf
{
    // Set from the reader and never passed to Transfer as a field, so the version an input gave is
    // not among the values written back.
    int32_t version = 0;
    core::string name;
    dynamic_array<float> values{ kMemTempAlloc };

    static const char* GetTypeString() { return "Leaf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Declared before GetVersion is asked and before the fields, on reading and writing alike.
        // A leaf read from an older version is therefore written as version 3.
        transfer.SetVersion(3);
        // Compiled only for transfers that read, so a writer needs no GetVersion.
        if constexpr (TransferFunction::kIsReading)
            version = transfer.GetVersion();
        transfer.Transfer(name, "name");
        transfer.Transfer(values, "values");
    }
};

// One Transfer serves both readers and the writer, so a field added here must also be added there
// or it is neither read nor compared.
struct EveryKind
{
    // The scalars start from fixed values, so one that a read leaves unset is the same in each
    // instance and can't make the texts differ by chance.
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    uint8_t toggle = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t hex = 0;
    float single = 0;
    double number = 0;
    core::string text;
    std::vector<core::string> texts;
    dynamic_array<int32_t> ints{ kMemTempAlloc };
    std::vector<Leaf> leaves;
    Leaf leaf;
    Vector2f v2;
    Vector3f v3;
    Quaternionf rotation;
    ColorRGBAf color;
    ColorRGBA32 color32;
    Rectf rect;
    AABB bounds;
    Matrix4x4f matrix;
    BitField mask;
    RectOffset offsets;
    AnimationCurve curve;
    Gradient gradient;
    PPtr<Object> reference;
    dynamic_array<PPtr<Object> > references{ kMemTempAlloc };

    static const char* GetTypeString() { return "EveryKind"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Transfer(i8, "i8");
        transfer.Transfer(u8, "u8");
        // Stored as a byte like u8, but the flag sends it through the reader's and writer's toggle
        // handling.
        transfer.Transfer(toggle, "toggle", kMetaToggle);
        transfer.Transfer(i16, "i16");
        transfer.Transfer(u16, "u16");
        transfer.Transfer(i32, "i32");
        transfer.Transfer(u32, "u32");
        transfer.Transfer(i64, "i64");
        // The flag is needed on both sides: i64 covers the plain 64-bit form, this field the
        // hexadecimal one.
        transfer.Transfer(hex, "hex", kJsonMetaHex64);
        transfer.Transfer(single, "single");
        transfer.Transfer(number, "number");
        transfer.Transfer(text, "text");
        transfer.Transfer(texts, "texts");
        transfer.Transfer(ints, "ints");
        transfer.Transfer(leaves, "leaves");
        transfer.Transfer(leaf, "leaf");
        transfer.Transfer(v2, "v2");
        transfer.Transfer(v3, "v3");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(color, "color");
        transfer.Transfer(color32, "color32");
        transfer.Transfer(rect, "rect");
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(matrix, "matrix");
        transfer.Transfer(mask, "mask");
        transfer.Transfer(offsets, "offsets");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(reference, "reference");
        transfer.Transfer(references, "references");
    }
};

// Turns a value into the text that the checks compare. The parameter is not const because the
// shared Transfer also has to be able to assign to the fields.
core::string Write(EveryKind& value)
{
    JsonTreeWriter writer(0);
    value.Transfer(writer);
    core::string text(kMemTempAlloc);
    writer.OutputToString(text);
    return text;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

// Does three reads and two comparisons. Malformed input is not turned away: whatever the two first
// reads made of it must still agree and survive the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The in-situ read changes its buffer: both reads get the input's bytes.
    std::vector<char> text(data, data + size);

    // The reference result, read from the fuzzer's own bytes, which must stay unmodified.
    EveryKind copied;
    JsonTreeReader reader(reinterpret_cast<const char*>(data), size, 0);
    copied.Transfer(reader);

    EveryKind inSitu;
    // The last argument selects the in-situ read. The buffer is declared before this reader and so
    // outlives it, as text parsed in place may be referred to until the transfer is done.
    JsonTreeReader inPlace(text.data(), text.size(), 0, kMemTempAlloc, true);
    inSitu.Transfer(inPlace);

    // Both reads agree, and what they read survives a second round.
    const core::string written = Write(copied);
    // Comparing the written texts covers every transferred field without an equality operator for
    // each type.
    if (!(written == Write(inSitu)))
        abort();
    EveryKind again;
    JsonTreeReader rereader(written.c_str(), written.size(), 0);
    // Checked here and not on the first two reads: this text came from the writer, so a parse
    // error can't be blamed on the input.
    if (rereader.HasParseError())
        abort();
    again.Transfer(rereader);
    // Compared with the first written text, not with the input, whose spacing, field order or
    // unknown fields need not be kept.
    if (!(Write(again) == written))
        abort();
    return 0;
}
