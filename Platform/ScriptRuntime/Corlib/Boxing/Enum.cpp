/*
 * Converts between an enum's numbers, names and boxes, working from the enumValues table in its
 * class metadata. ToString, GetNames and GetValues sort pointers to that table first, while Parse
 * walks it in stored order. Values travel as int64_t and are cut to the underlying size when they
 * are written, in a box right after the 16 bytes that precede its data. Nothing is kept between
 * calls.
 */
#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberFormatting.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Runtime/Core/Memory/TempAllocation.h"

namespace
{
    // Gives the public entry points a class known to be an enum before they touch its metadata.
    // Parse calls it first, so a bad type is reported ahead of a null value.
    const ScriptClass* CheckedEnumClass(const Ref<Type>& enumType)
    {
        if (enumType.IsNull())
            RaiseArgumentNullException("enumType");
        const ScriptClass* klass = enumType->GetScriptClass();
        if (!ScriptLookup::IsEnum(klass))
            Raise(New<ArgumentException>(String::NewFromUTF8("Type provided must be an Enum."), String::NewFromUTF8("enumType")));
        return klass;
    }

    // Decides both how ToString prints an unnamed value and which range Parse accepts.
    bool IsUnsigned(const ScriptClass* underlying)
    {
        return underlying == GetPrimitiveClass<uint8_t>() || underlying == GetPrimitiveClass<uint16_t>() ||
            underlying == GetPrimitiveClass<uint32_t>() || underlying == GetPrimitiveClass<uint64_t>() || underlying == GetPrimitiveClass<char16_t>();
    }

    // The enum's values in the order of their unsigned magnitude; the
    // caller's scratch holds count entries.
    void SortedValues(const ScriptClassMetadata* metadata, const ScriptEnumValue** sorted)
    {
        const size_t count = metadata->enumValues.size();
        for (size_t i = 0; i < count; ++i)
            sorted[i] = &metadata->enumValues[i];
        // Stability matters for duplicates: ToString takes the first match, so of two names for
        // one value the one declared first is printed.
        std::stable_sort(sorted, sorted + count, [](const ScriptEnumValue* a, const ScriptEnumValue* b) {
            // The cast puts negatives last: -1 becomes the largest 64-bit number, so -1, 0, 1 sort
            // as 0, 1, -1.
            return static_cast<uint64_t>(a->value) < static_cast<uint64_t>(b->value);
        });
    }

    bool NameMatches(const char* name, const uint16_t* units, size_t length, bool ignoreCase)
    {
        size_t i = 0;
        for (; i < length && name[i] != '\0'; ++i)
        {
            const char16_t a = static_cast<uint8_t>(name[i]);
            const char16_t b = units[i];
            if (a != b && !(ignoreCase && Char::ToLowerInvariant(a) == Char::ToLowerInvariant(b)))
                return false;
        }
        // Both texts must end together: "Re" fails against the name "Red" because name[2] is 'd',
        // and "Reds" fails because only 3 of its 4 units were consumed.
        return i == length && name[i] == '\0';
    }

    // The range of numbers the underlying type holds (an unsigned 64-bit
    // enum takes what a signed one does).
    void UnderlyingRange(const ScriptClass* underlying, int64_t& minimum, int64_t& maximum)
    {
        // instanceSize includes the 16 bytes before the data, so an int enum of size 20 has a
        // 4-byte value.
        const size_t size = static_cast<size_t>(underlying->instanceSize - 16);
        const bool isUnsigned = IsUnsigned(underlying);
        // Eight bytes are handled apart because the shifts below would reach 64 bits, which is
        // undefined for int64_t.
        if (size >= 8)
        {
            minimum = isUnsigned ? 0 : std::numeric_limits<int64_t>::min();
            maximum = std::numeric_limits<int64_t>::max();
            return;
        }
        const int bits = static_cast<int>(size * 8);
        // One byte gives bits = 8: -128 to 127 when signed, 0 to 255 when unsigned.
        minimum = isUnsigned ? 0 : -(int64_t(1) << (bits - 1));
        maximum = isUnsigned ? (int64_t(1) << bits) - 1 : (int64_t(1) << (bits - 1)) - 1;
    }
}

// VisitPrimitive knows only primitive classes, so an enum is first resolved to its base type. A
// floating-point or non-primitive box leaves the result 0, and a uint64_t above the int64_t
// maximum comes back negative with the same bits.
int64_t Enum::GetNumericValue(const ScriptObject* boxed)
{
    const ScriptClass* klass = boxed->GetClass();
    const ScriptClass* underlying = ScriptLookup::IsEnum(klass) ? ScriptLookup::GetEnumBaseType(klass) : klass;
    int64_t result = 0;
    VisitPrimitive(underlying, reinterpret_cast<const char*>(boxed) + 16, [&](auto value) {
        if constexpr (std::is_integral_v<decltype(value)>)
            result = static_cast<int64_t>(value);
    });
    return result;
}

// No range check is made: 300 (0x12C) stored in a byte enum keeps only 0x2C, which is 44.
Ref<ScriptObject> Enum::ToObject(const ScriptClass* enumClass, int64_t value)
{
    Ref<ScriptObject> box = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(enumClass));
    // Little-endian: the low bytes are the value in the narrower type.
    memcpy(reinterpret_cast<char*>(box.GetObject()) + 16, &value, static_cast<size_t>(enumClass->instanceSize - 16));
    return box;
}

Ref<String> Enum::ToString(const Ref<ScriptObject>& boxedEnum)
{
    const ScriptObject* object = boxedEnum.operator->();
    const ScriptClassMetadata* metadata = GetMetadata(object->GetClass());
    const int64_t value = GetNumericValue(object);
    const size_t count = metadata->enumValues.size();
    ALLOC_TEMP(sorted, const ScriptEnumValue*, count);
    SortedValues(metadata, sorted);
    // Only an exact match counts, and names are not combined: with names for 1 and 2 alone, the
    // value 3 prints as "3".
    for (size_t i = 0; i < count; ++i)
        if (sorted[i]->value == value)
            return String::NewFromUTF8(sorted[i]->name);
    TextBuffer out;
    // The cast back restores large unsigned values, which are held as negative int64_t numbers.
    if (IsUnsigned(metadata->enumBaseType))
        FormatNumber(out, static_cast<uint64_t>(value), NumberFormat());
    else
        FormatNumber(out, value, NumberFormat());
    return out.ToString();
}

Ref<ScriptObject> Enum::Parse(const Ref<Type>& enumType, const Ref<String>& value, bool ignoreCase)
{
    const ScriptClass* klass = CheckedEnumClass(enumType);
    if (value.IsNull())
        RaiseArgumentNullException("value");
    const uint16_t* units = value->GetChars();
    size_t begin = 0, end = static_cast<size_t>(value->GetLength());
    // The begin < end tests keep both loops inside the text; all white space ends with begin ==
    // end and is rejected below.
    while (begin < end && Char::IsWhiteSpace(units[begin]))
        ++begin;
    while (end > begin && Char::IsWhiteSpace(units[end - 1]))
        --end;
    if (begin == end)
        Raise(New<ArgumentException>(String::NewFromUTF8("Must specify valid information for parsing in the string."), String::NewFromUTF8("value")));
    const ScriptClassMetadata* metadata = GetMetadata(klass);
    const uint16_t first = units[begin];
    // The first character alone chooses between number and name. A number needs no matching name,
    // so "7" can give a box that GetNames has no entry for.
    if ((first >= u'0' && first <= u'9') || first == u'-' || first == u'+')
    {
        int64_t minimum, maximum, number = 0;
        UnderlyingRange(metadata->enumBaseType, minimum, maximum);
        const NumberParseStatus status = ParseIntegerText(units + begin, end - begin, minimum, maximum, number);
        if (status == NumberParseStatus::kOutOfRange)
            Raise(New<OverflowException>(String::NewFromUTF8("Value was either too large or too small for the enum's underlying type.")));
        // Text that starts like a number but does not parse falls through to the "was not found"
        // error and is never tried as a name.
        if (status == NumberParseStatus::kParsed)
            return ToObject(klass, number);
    }
    else
    {
        // The first match in table order wins, so with ignoreCase and the names Red and RED, "RED"
        // gives Red's value.
        for (const ScriptEnumValue& entry : metadata->enumValues)
            if (NameMatches(entry.name, units + begin, end - begin, ignoreCase))
                return ToObject(klass, entry.value);
    }
    TextBuffer message;
    message.AppendASCII("Requested value '");
    message.Append(units + begin, end - begin);
    message.AppendASCII("' was not found.");
    Raise(New<ArgumentException>(message.ToString()));
}

Ref<Array<Ref<String>>> Enum::GetNames(const Ref<Type>& enumType)
{
    const ScriptClassMetadata* metadata = GetMetadata(CheckedEnumClass(enumType));
    const size_t count = metadata->enumValues.size();
    ALLOC_TEMP(sorted, const ScriptEnumValue*, count);
    SortedValues(metadata, sorted);
    // Duplicate values keep an entry each, and the shared sort makes index i here match index i in
    // GetValues.
    Ref<Array<Ref<String>>> names = Array<Ref<String>>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        names->Set(static_cast<int64_t>(i), String::NewFromUTF8(sorted[i]->name));
    return names;
}

Ref<ArrayBase> Enum::GetValues(const Ref<Type>& enumType)
{
    const ScriptClass* klass = CheckedEnumClass(enumType);
    const ScriptClassMetadata* metadata = GetMetadata(klass);
    const size_t count = metadata->enumValues.size();
    ALLOC_TEMP(sorted, const ScriptEnumValue*, count);
    SortedValues(metadata, sorted);
    Ref<ArrayBase> values = ArrayBase::New(klass, static_cast<int64_t>(count));
    const size_t size = static_cast<size_t>(klass->instanceSize - 16);
    // Elements are packed at the underlying size without per-element headers; copying the low
    // bytes narrows the value as ToObject does.
    for (size_t i = 0; i < count; ++i)
        memcpy(values->GetElements() + i * size, &sorted[i]->value, size);
    return values;
}
