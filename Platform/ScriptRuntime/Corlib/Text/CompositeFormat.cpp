#include "Platform/ScriptRuntime/Corlib/Text/CompositeFormat.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberFormatting.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

namespace
{
    // Indices and alignments stop growing here, as the language's do.
    constexpr int32_t kItemNumberLimit = 1000000;

    bool FormatNumericValue(TextBuffer& out, const ScriptClass* klass, const void* data, const NumberFormat& format)
    {
        bool formatted = true;
        VisitPrimitive(klass, data, [&](auto value) {
            if constexpr (!std::is_same_v<decltype(value), bool> && !std::is_same_v<decltype(value), char16_t>)
                formatted = FormatNumber(out, value, format);
        });
        return formatted;
    }

    void AppendEnum(TextBuffer& out, const Ref<ScriptObject>& value, const uint16_t* format, size_t formatLength)
    {
        NumberFormat parsed;
        if (!ParseNumberFormat(format, formatLength, parsed) || formatLength > 1 || (parsed.kind != 'G' && parsed.kind != 'D' && parsed.kind != 'X'))
            RaiseFormatSpecifierException();
        if (parsed.kind == 'G')
        {
            out.Append(Enum::ToString(value));
            return;
        }
        const ScriptClass* underlying = ScriptLookup::GetEnumBaseType(value->GetClass());
        // Hex shows every digit of the underlying type.
        if (parsed.kind == 'X')
            parsed.precision = 2 * (underlying->instanceSize - 16);
        FormatNumericValue(out, underlying, reinterpret_cast<const char*>(value.GetObject()) + 16, parsed);
    }

    [[noreturn]] void RaiseIndexError()
    {
        Raise(New<FormatException>(String::NewFromUTF8("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.")));
    }

    class FormatReader
    {
    public:
        FormatReader(const uint16_t* units, size_t length) : m_Units(units), m_Length(length) {}

        bool AtEnd() const { return m_Position >= m_Length; }
        // The unit at the position; malformed when the text ends here.
        uint16_t Peek() const
        {
            if (AtEnd())
                RaiseFormatException();
            return m_Units[m_Position];
        }
        uint16_t Next()
        {
            const uint16_t unit = Peek();
            ++m_Position;
            return unit;
        }
        bool NextIs(uint16_t unit) const { return m_Position + 1 < m_Length && m_Units[m_Position + 1] == unit; }
        void SkipSpaces()
        {
            while (Peek() == u' ')
                ++m_Position;
        }
        int32_t ReadNumber()
        {
            if (Peek() < u'0' || Peek() > u'9')
                RaiseFormatException();
            int32_t number = 0;
            while (Peek() >= u'0' && Peek() <= u'9')
            {
                number = number * 10 + (Next() - u'0');
                if (number >= kItemNumberLimit)
                    RaiseFormatException();
            }
            return number;
        }

    private:
        const uint16_t* m_Units;
        size_t m_Length;
        size_t m_Position = 0;
    };

    // Reads an item after its "{" and appends it.
    void AppendItem(TextBuffer& out, FormatReader& reader, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        const int32_t index = reader.ReadNumber();
        reader.SkipSpaces();
        int32_t width = 0;
        bool leftAligned = false;
        if (reader.Peek() == u',')
        {
            reader.Next();
            reader.SkipSpaces();
            if (reader.Peek() == u'-')
            {
                leftAligned = true;
                reader.Next();
            }
            width = reader.ReadNumber();
            reader.SkipSpaces();
        }
        // The item's format text, with "{{" and "}}" as braces.
        TextBuffer format;
        if (reader.Peek() == u':')
        {
            reader.Next();
            for (;;)
            {
                const uint16_t unit = reader.Peek();
                if (unit == u'{' || unit == u'}')
                {
                    if (!reader.NextIs(unit))
                        break;
                    reader.Next();
                }
                format.Append(reader.Next());
            }
        }
        if (reader.Next() != u'}')
            RaiseFormatException();
        if (index >= args->GetLength())
            RaiseIndexError();
        const size_t start = out.GetLength();
        AppendFormattedValue(out, args->Get(index), format.GetUnits(), format.GetLength());
        const size_t written = out.GetLength() - start;
        if (written < static_cast<size_t>(width))
        {
            if (leftAligned)
                out.AppendRepeated(u' ', static_cast<size_t>(width) - written);
            else
                out.InsertRepeated(start, u' ', static_cast<size_t>(width) - written);
        }
    }
}

void AppendFormattedValue(TextBuffer& out, const Ref<ScriptObject>& value, const uint16_t* format, size_t formatLength)
{
    if (value.IsNull())
        return;
    const ScriptClass* klass = value->GetClass();
    if (ScriptLookup::IsEnum(klass))
    {
        AppendEnum(out, value, format, formatLength);
        return;
    }
    if (klass->HasFlag(kScriptClassPrimitive) && klass != GetPrimitiveClass<bool>() && klass != GetPrimitiveClass<char16_t>())
    {
        NumberFormat parsed;
        if (!ParseNumberFormat(format, formatLength, parsed) || !FormatNumericValue(out, klass, reinterpret_cast<const char*>(value.GetObject()) + 16, parsed))
            RaiseFormatSpecifierException();
        return;
    }
    out.Append(ObjectToString(value));
}

void AppendCompositeFormat(TextBuffer& out, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
{
    if (format.IsNull())
        RaiseArgumentNullException("format");
    if (args.IsNull())
        RaiseArgumentNullException("args");
    FormatReader reader(format->GetChars(), static_cast<size_t>(format->GetLength()));
    while (!reader.AtEnd())
    {
        const uint16_t unit = reader.Next();
        if (unit == u'}' || unit == u'{')
        {
            if (!reader.AtEnd() && reader.Peek() == unit)
            {
                // A doubled brace is one literal brace.
                reader.Next();
                out.Append(unit);
                continue;
            }
            if (unit == u'}')
                RaiseFormatException();
            AppendItem(out, reader, args);
            continue;
        }
        out.Append(unit);
    }
}
