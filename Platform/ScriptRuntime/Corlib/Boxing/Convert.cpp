/*
 * Converts a boxed primitive, enum or string to another primitive class or to a string. ChangeType
 * first deals with null and with values that already fit, then ReadSource unpacks the object into
 * a Source, and ToPrimitive picks the routine for the target class and boxes its result. Failures
 * leave as script exceptions: an invalid cast for a pair of types that has no conversion, an
 * overflow for a value out of range, a format error for text that cannot be read.
 */
#include "Platform/ScriptRuntime/Corlib/Boxing/Convert.h"

#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

namespace
{
    // A convertible source value.
    struct Source
    {
        // Tells which of the fields below hold the value; the others keep their defaults.
        enum Kind
        {
            kBoolean,
            kChar,
            kInteger, // signed or unsigned, below
            kFloating,
            kString
        } kind;
        bool boolean = false;
        char16_t unit = 0;
        bool isUnsigned = false;
        // An integer fills both this and the unsigned field. A source of -1 is stored as -1 here
        // and as 2^64 - 1 there, so isUnsigned is needed to know which one to trust.
        int64_t integer = 0;
        uint64_t unsignedInteger = 0;
        double floating = 0;
        Ref<String> text;
    };

    // Does not return, which is why callers can end on it without giving a value.
    [[noreturn]] void RaiseInvalidCast(const ScriptClass* from, const ScriptClass* to)
    {
        core::string message = "Invalid cast from '";
        message += ScriptLookup::GetTypeName(from);
        message += "' to '";
        message += ScriptLookup::GetTypeName(to);
        message += "'.";
        Raise(New<InvalidCastException>(String::NewFromUTF8(message.c_str())));
    }

    // False when the value is no primitive, enum or string.
    bool ReadSource(const Ref<ScriptObject>& value, Source& source)
    {
        // The value must not be null; ChangeType has dealt with that before.
        const ScriptClass* klass = value->GetClass();
        if (klass->HasFlag(kScriptClassString))
        {
            source.kind = Source::kString;
            source.text = Ref<String>::FromObject(value.GetObject());
            return true;
        }
        // Enums are read as their base type, so a member with an Int16 value of 3 becomes the
        // integer 3.
        const ScriptClass* primitive = ScriptLookup::IsEnum(klass) ? ScriptLookup::GetEnumBaseType(klass) : klass;
        // The value's bytes start behind the 16-byte object header. The result is false when the
        // class is no primitive, and the source is then left without a kind.
        return VisitPrimitive(primitive, reinterpret_cast<const char*>(value.GetObject()) + 16, [&](auto v) {
            using T = decltype(v);
            // bool and char16_t are integral types in C++ too, so they must be picked out before
            // the final branch takes them for integers.
            if constexpr (std::is_same_v<T, bool>)
            {
                source.kind = Source::kBoolean;
                source.boolean = v;
            }
            else if constexpr (std::is_same_v<T, char16_t>)
            {
                source.kind = Source::kChar;
                source.unit = v;
            }
            else if constexpr (std::is_floating_point_v<T>)
            {
                source.kind = Source::kFloating;
                source.floating = v;
            }
            else
            {
                source.kind = Source::kInteger;
                source.isUnsigned = std::is_unsigned_v<T>;
                source.integer = static_cast<int64_t>(v);
                source.unsignedInteger = static_cast<uint64_t>(v);
            }
        });
    }

    // Rounds half to even, as Convert does before an integer range test.
    double RoundHalfToEven(double value)
    {
        // std::round takes halves away from zero, so 2.5 gives 3; the tie is corrected below.
        const double rounded = std::round(value);
        // An exact tie is halved, rounded and doubled, which always lands on an even number: 2.5
        // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. NaN and the infinities
        // fail this test and pass through std::round unchanged.
        if (std::fabs(value - std::trunc(value)) == 0.5)
            return 2.0 * std::round(value / 2.0);
        return rounded;
    }

    // Converts to any integer type, and to char16_t for ToChar. A value that does not fit raises
    // and is never cut down; typeName serves only for that overflow.
    template<class T>
    T ToInteger(const Source& source, const ScriptClass* from, const ScriptClass* to, const char* typeName)
    {
        using Limits = std::numeric_limits<T>;
        switch (source.kind)
        {
            case Source::kBoolean:
                return source.boolean ? 1 : 0;
            case Source::kChar:
                // A 16-bit character may exceed the target: 200 fits a Byte but not an SByte,
                // which ends at 127.
                if (static_cast<uint64_t>(source.unit) > static_cast<uint64_t>(Limits::max()))
                    RaiseNumberOverflow(typeName);
                return static_cast<T>(source.unit);
            case Source::kInteger:
            {
                // Values of zero and above are compared as unsigned, so a UInt64 beyond the signed
                // range is not mistaken for a negative number. Negative ones need a signed target
                // and are held against its minimum: -1 never fits a UInt32, and -129 does not fit
                // an SByte.
                const bool fits = source.isUnsigned || source.integer >= 0
                    ? source.unsignedInteger <= static_cast<uint64_t>(Limits::max())
                    : Limits::is_signed && source.integer >= static_cast<int64_t>(Limits::min());
                if (!fits)
                    RaiseNumberOverflow(typeName);
                // Right for large unsigned sources as well: the signed field holds the same 64
                // bits, and converting to uint64_t brings the value back.
                return static_cast<T>(source.integer);
            }
            case Source::kFloating:
            {
                // Rounding comes before the range test, so for a Byte 255.4 becomes 255 and fits,
                // while 255.5 becomes 256 and overflows. The bound is built from half the maximum,
                // 2 * (127 + 1) = 256, because max + 1 could overflow the type itself. The test is
                // written negated so that NaN, which fails both comparisons, raises too.
                const double rounded = RoundHalfToEven(source.floating);
                // The upper bound is exclusive: max + 1 is a power of two, exact in a double.
                if (!(rounded >= static_cast<double>(Limits::min()) && rounded < 2.0 * static_cast<double>(Limits::max() / 2 + 1)))
                    RaiseNumberOverflow(typeName);
                return static_cast<T>(rounded);
            }
            case Source::kString:
            {
                int64_t value = 0;
                const int64_t maximum = static_cast<uint64_t>(Limits::max()) > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                    ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(Limits::max());
                // The limits of the target go to the parser, so "300" for a Byte is reported as
                // out of range here and not cut down by the cast at the end.
                const NumberParseStatus status = ParseIntegerText(source.text->GetChars(), static_cast<size_t>(source.text->GetLength()),
                    static_cast<int64_t>(Limits::min()), maximum, value);
                if (status == NumberParseStatus::kBadFormat)
                    RaiseFormatException();
                if (status == NumberParseStatus::kOutOfRange)
                    RaiseNumberOverflow(typeName);
                return static_cast<T>(value);
            }
        }
        // Each kind returns or raises above; this keeps the function from running off its end.
        RaiseInvalidCast(from, to);
    }

    // A character has no conversion to a floating type and ends in the default case.
    template<class T>
    T ToFloating(const Source& source, const ScriptClass* from, const ScriptClass* to, const char* typeName)
    {
        switch (source.kind)
        {
            case Source::kBoolean:
                return source.boolean ? 1 : 0;
            case Source::kInteger:
                // Reading the wrong field would turn the largest UInt64 into -1.
                return source.isUnsigned ? static_cast<T>(source.unsignedInteger) : static_cast<T>(source.integer);
            case Source::kFloating:
                return static_cast<T>(source.floating);
            case Source::kString:
            {
                double value = 0;
                // The flag tells the parser whether the target is a float or a double.
                const NumberParseStatus status = ParseFloatingText(source.text->GetChars(), static_cast<size_t>(source.text->GetLength()),
                    std::is_same_v<T, float>, value);
                if (status == NumberParseStatus::kBadFormat)
                    RaiseFormatException();
                if (status == NumberParseStatus::kOutOfRange)
                    RaiseNumberOverflow(typeName);
                return static_cast<T>(value);
            }
            default:
                RaiseInvalidCast(from, to);
        }
    }

    // As with floating targets, a character is refused.
    bool ToBoolean(const Source& source, const ScriptClass* from, const ScriptClass* to)
    {
        switch (source.kind)
        {
            case Source::kBoolean:
                return source.boolean;
            case Source::kInteger:
                // The unsigned field is zero exactly when the value is, whatever its sign or
                // width.
                return source.unsignedInteger != 0;
            case Source::kFloating:
                // NaN compares unequal to 0 and so gives true, while -0 gives false.
                return source.floating != 0;
            case Source::kString:
                return Boolean::Parse(source.text);
            default:
                RaiseInvalidCast(from, to);
        }
    }

    // Accepts strings, integers and characters; Boolean and floating sources are refused.
    char16_t ToChar(const Source& source, const ScriptClass* from, const ScriptClass* to)
    {
        if (source.kind == Source::kString)
        {
            // Counted in UTF-16 units, so a symbol stored as a surrogate pair has length 2 and is
            // refused. The check also protects the read of the first unit from an empty string.
            if (source.text->GetLength() != 1)
                Raise(New<FormatException>(String::NewFromUTF8("String must be exactly one character long.")));
            return source.text->GetChars()[0];
        }
        // The integer routine brings its range check along: -1 and 65536 overflow.
        if (source.kind == Source::kInteger || source.kind == Source::kChar)
            return ToInteger<char16_t>(source, from, to, "Char");
        RaiseInvalidCast(from, to);
    }

    template<class T>
    Ref<ScriptObject> NewBox(T value)
    {
        // The object is created without its value, which the copy then stores behind the 16-byte
        // header, where ReadSource and Unbox look for it.
        Ref<ScriptObject> box = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(GetPrimitiveClass<T>()));
        memcpy(reinterpret_cast<char*>(box.GetObject()) + 16, &value, sizeof(T));
        return box;
    }

    // A box of the primitive class to; null when to is no primitive.
    Ref<ScriptObject> ToPrimitive(const Source& source, const ScriptClass* from, const ScriptClass* to)
    {
// Each use expands to a test and a return. Comparing pointers is enough, as GetPrimitiveClass
// gives the same class object on each call.
#define TARVO_CONVERT_INTEGER(T, name) \
    if (to == GetPrimitiveClass<T>()) \
        return NewBox<T>(ToInteger<T>(source, from, to, name));
        TARVO_CONVERT_INTEGER(int32_t, "Int32")
        TARVO_CONVERT_INTEGER(int64_t, "Int64")
        TARVO_CONVERT_INTEGER(int16_t, "Int16")
        TARVO_CONVERT_INTEGER(int8_t, "SByte")
        TARVO_CONVERT_INTEGER(uint8_t, "Byte")
        TARVO_CONVERT_INTEGER(uint16_t, "UInt16")
        TARVO_CONVERT_INTEGER(uint32_t, "UInt32")
        TARVO_CONVERT_INTEGER(uint64_t, "UInt64")
#undef TARVO_CONVERT_INTEGER
        if (to == GetPrimitiveClass<float>())
            return NewBox<float>(ToFloating<float>(source, from, to, "Single"));
        if (to == GetPrimitiveClass<double>())
            return NewBox<double>(ToFloating<double>(source, from, to, "Double"));
        if (to == GetPrimitiveClass<bool>())
            return NewBox<bool>(ToBoolean(source, from, to));
        if (to == GetPrimitiveClass<char16_t>())
            return NewBox<char16_t>(ToChar(source, from, to));
        // Enums, structs and reference types end here. The null result leaves the error to
        // ChangeType.
        return Ref<ScriptObject>();
    }
}

Ref<ScriptObject> Convert::ChangeType(const Ref<ScriptObject>& value, const Ref<Type>& conversionType)
{
    // Checked before the Type is used to get its class; the other overload reports a null class
    // under the same argument name.
    if (conversionType.IsNull())
        RaiseArgumentNullException("conversionType");
    return ChangeType(value, conversionType->GetScriptClass());
}

Ref<ScriptObject> Convert::ChangeType(const Ref<ScriptObject>& value, const ScriptClass* conversionClass)
{
    if (conversionClass == nullptr)
        RaiseArgumentNullException("conversionType");
    // Must come before the class is read from the value. Null stays null for a reference type, as
    // no value type can represent it.
    if (value.IsNull())
    {
        if (conversionClass->IsValueType())
            Raise(New<InvalidCastException>(String::NewFromUTF8("Null object cannot be converted to a value type.")));
        return value;
    }
    const ScriptClass* from = value->GetClass();
    // Returns the very same object, without a new box. This also covers a target that is a base
    // class, so any value converts to Object, even a struct that ReadSource would refuse.
    if (from->IsSubclassOf(conversionClass))
        return value;
    Source source;
    if (!ReadSource(value, source))
        Raise(New<InvalidCastException>(String::NewFromUTF8("Object must implement IConvertible.")));
    // Placed after ReadSource so that only primitives and enums become text; a plain struct has
    // raised by now, and a string was already returned as it is. An enum gives its member name,
    // since the object itself is printed and not the number read from it.
    if (conversionClass->HasFlag(kScriptClassString))
        return ObjectToString(value);
    // A successful conversion always yields a box, even for 0 or false, so null can only mean that
    // the target is no primitive.
    if (Ref<ScriptObject> converted = ToPrimitive(source, from, conversionClass); !converted.IsNull())
        return converted;
    RaiseInvalidCast(from, conversionClass);
}
