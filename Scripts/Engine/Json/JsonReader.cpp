// Reading JSON text: a tokenizer with one character of look-ahead and a
// reader for each kind of value.
#include "Scripts/Engine/Json/JsonText.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

namespace TarvoEngine
{
    namespace
    {
        // Tells ReadByToken which reader to run. None covers both the end of the text and a word
        // that is no literal.
        enum class JsonToken : int32_t
        {
            None = 0,
            ObjectOpen = 1,
            ObjectClose = 2,
            ArrayOpen = 3,
            ArrayClose = 4,
            Colon = 5,
            Comma = 6,
            String = 7,
            Number = 8,
            True = 9,
            False = 10,
            Null = 11
        };

        // Lies outside the 0 to 65535 of a char16_t, so it cannot be mistaken for a character;
        // this is why characters travel as int32_t here.
        constexpr int32_t kJsonEndOfText = -1;
        constexpr int32_t kJsonEscapeDigits = 4;

        // Accepts both letter cases: 'f' and 'F' give 15. Any other character, and the end marker,
        // gives -1.
        int32_t JsonHexDigit(int32_t c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // Lives on the stack for one Deserialize call, so its Ref is seen.
        class JsonTextReader
        {
        public:
            // The text must not be null, as Peek asks for its length at once; Deserialize checks
            // this beforehand.
            explicit JsonTextReader(const Ref<String>& text) : m_Text(text) {}

            // Reads a single value and does not look at what follows it: "true false" gives true.
            Ref<ScriptObject> ReadValue() { return ReadByToken(NextToken()); }

        private:
            int32_t Peek() const { return m_Position < m_Text->GetLength() ? m_Text->GetChars()[m_Position] : kJsonEndOfText; }
            // Does not advance at the end of the text, so the position never passes the length and
            // repeated reads there keep returning the end marker.
            int32_t Read()
            {
                const int32_t c = Peek();
                if (c != kJsonEndOfText)
                    ++m_Position;
                return c;
            }

            // White space and the format's structural characters end a word.
            static bool IsWordBreak(int32_t c)
            {
                switch (c)
                {
                    case '{': case '}': case '[': case ']': case ',': case ':': case '"': return true;
                    // Callers test for the end of the text first, because -1 cast to char16_t
                    // would become the ordinary code 0xFFFF.
                    default: return Char::IsWhiteSpace(static_cast<char16_t>(c));
                }
            }

            // Takes everything up to the next break. Its callers start it on a character that is
            // not a break, so it consumes at least one.
            Ref<String> ReadWord()
            {
                const int32_t start = m_Position;
                while (Peek() != kJsonEndOfText && !IsWordBreak(Peek()))
                    ++m_Position;
                return Strings::Substring(m_Text, start, m_Position - start);
            }

            // Only the closing brackets and the comma are consumed here; the
            // other structural characters are left to their readers.
            JsonToken NextToken()
            {
                while (Peek() != kJsonEndOfText && Char::IsWhiteSpace(static_cast<char16_t>(Peek())))
                    ++m_Position;
                // Looks without consuming, so the reader chosen from the token still finds its
                // opening character in place.
                const int32_t c = Peek();
                switch (c)
                {
                    case kJsonEndOfText: return JsonToken::None;
                    case '"': return JsonToken::String;
                    case ',': Read(); return JsonToken::Comma;
                    case ':': return JsonToken::Colon;
                    case '[': return JsonToken::ArrayOpen;
                    case ']': Read(); return JsonToken::ArrayClose;
                    case '{': return JsonToken::ObjectOpen;
                    case '}': Read(); return JsonToken::ObjectClose;
                    default: break;
                }
                // The first character alone decides; the word is left unread for ReadNumber.
                if (c == '-' || (c >= '0' && c <= '9'))
                    return JsonToken::Number;
                // Literals are consumed here, unlike strings and numbers, so their token is all
                // ReadByToken needs. The whole word is compared: "nullx" matches nothing and gives
                // None.
                const Ref<String> word = ReadWord();
                if (Strings::Equals(word, String::NewFromUTF8("false")))
                    return JsonToken::False;
                if (Strings::Equals(word, String::NewFromUTF8("true")))
                    return JsonToken::True;
                if (Strings::Equals(word, String::NewFromUTF8("null")))
                    return JsonToken::Null;
                return JsonToken::None;
            }

            // The token must be the one NextToken has just returned, since the readers rely on the
            // position it left. Null is the answer for the literal null and also for None and
            // stray punctuation, so a caller cannot tell those apart.
            Ref<ScriptObject> ReadByToken(JsonToken token)
            {
                switch (token)
                {
                    case JsonToken::ObjectOpen: return ReadObject();
                    case JsonToken::ArrayOpen: return ReadArray();
                    case JsonToken::String: return ReadString();
                    case JsonToken::Number: return ReadNumber();
                    case JsonToken::True: return AsObject(true);
                    case JsonToken::False: return AsObject(false);
                    default: return Ref<ScriptObject>();
                }
            }

            Ref<ScriptObject> ReadObject()
            {
                Ref<Dictionary<Ref<String>, Ref<ScriptObject>>> values = New<Dictionary<Ref<String>, Ref<ScriptObject>>>();
                // Drops the opening brace that NextToken left in place.
                Read();
                for (;;)
                {
                    const JsonToken token = NextToken();
                    // Commas are skipped wherever a key may start, so {"a":1,,} reads as an object
                    // with one entry.
                    if (token == JsonToken::Comma)
                        continue;
                    // An object that is never closed is given up as a whole, including the entries
                    // read so far.
                    if (token == JsonToken::None)
                        return Ref<ScriptObject>();
                    if (token == JsonToken::ObjectClose)
                        return values;
                    const Ref<String> key = ReadString();
                    if (key.IsNull() || NextToken() != JsonToken::Colon)
                        return Ref<ScriptObject>();
                    // NextToken reports the colon without consuming it; left in place, it would be
                    // taken for the start of the value.
                    Read();
                    // Assigns rather than adds, so a repeated key keeps its last value:
                    // {"a":1,"a":2} gives 2 for "a". A value that reads as null is stored as a
                    // null entry.
                    values->set_Item(key, ReadByToken(NextToken()));
                }
            }

            // A colon where an element belongs is malformed like the end of
            // the text: it is never consumed, so reading on would not end.
            Ref<ScriptObject> ReadArray()
            {
                Ref<List<Ref<ScriptObject>>> values = New<List<Ref<ScriptObject>>>();
                Read();
                for (;;)
                {
                    const JsonToken token = NextToken();
                    // Empty places add no element: [1,,2] gives two.
                    if (token == JsonToken::Comma)
                        continue;
                    if (token == JsonToken::None || token == JsonToken::Colon)
                        return Ref<ScriptObject>();
                    // Tested before the Add below, where a closing bracket would otherwise be
                    // stored as a null element.
                    if (token == JsonToken::ArrayClose)
                        return values;
                    // Nested values recurse through ReadByToken, so the depth of the text is also
                    // the depth of the call stack.
                    values->Add(ReadByToken(token));
                }
            }

            // The four digits of a \u escape; -1 when the text ends within
            // them or one is no hexadecimal digit (nothing is consumed then).
            int32_t ReadEscapedCode()
            {
                // Settled before any character is read, which keeps the index in the loop within
                // the text.
                if (m_Text->GetLength() - m_Position < kJsonEscapeDigits)
                    return -1;
                int32_t code = 0;
                for (int32_t i = 0; i < kJsonEscapeDigits; ++i)
                {
                    const int32_t digit = JsonHexDigit(m_Text->GetChars()[m_Position + i]);
                    if (digit < 0)
                        return -1;
                    // Each digit shifts the earlier ones up by four bits: 0041 runs through 0, 0,
                    // 4 and ends at 4 * 16 + 1 = 65, the letter A.
                    code = code * 16 + digit;
                }
                // Moves on only once all four digits have proved valid.
                m_Position += kJsonEscapeDigits;
                return code;
            }

            // Up to the closing quote or the end of the text; an escape that
            // cannot be completed ends the string where it starts.
            Ref<String> ReadString()
            {
                Ref<StringBuilder> text = New<StringBuilder>();
                // Drops the opening quote; without this the loop would take it for the closing one
                // and return an empty string.
                Read();
                for (;;)
                {
                    int32_t c = Read();
                    // A missing closing quote is no error: the characters read so far become the
                    // result.
                    if (c == kJsonEndOfText || c == '"')
                        break;
                    if (c != '\\')
                    {
                        text->Append(static_cast<char16_t>(c));
                        continue;
                    }
                    c = Read();
                    if (c == kJsonEndOfText)
                        break;
                    // In this switch, continue goes on to the next character of the string, while
                    // the break for 'u' merely leaves the switch and reaches the code below it.
                    switch (c)
                    {
                        case '"': case '\\': case '/': text->Append(static_cast<char16_t>(c)); continue;
                        case 'b': text->Append(u'\b'); continue;
                        case 'f': text->Append(u'\f'); continue;
                        case 'n': text->Append(u'\n'); continue;
                        case 'r': text->Append(u'\r'); continue;
                        case 't': text->Append(u'\t'); continue;
                        case 'u': break;
                        // An unknown escape vanishes together with its backslash: a\qb reads as
                        // ab.
                        default: continue;
                    }
                    const int32_t code = ReadEscapedCode();
                    // Outside the switch, so this break ends the string; the characters after the
                    // u stay unread for the caller.
                    if (code < 0)
                        break;
                    text->Append(static_cast<char16_t>(code));
                }
                return text->ToString();
            }

            // A word without a full stop is a long, else a double; a word
            // that does not parse is 0 of its kind.
            Ref<ScriptObject> ReadNumber()
            {
                const Ref<String> word = ReadWord();
                // The full stop picks the boxed type, not the size of the value: 12 becomes a
                // long, 12.0 a double.
                if (Strings::IndexOf(word, u'.') < 0)
                {
                    int64_t whole = 0;
                    // The success flag is not used. A whole number beyond the 64-bit range does
                    // not parse either, so 9223372036854775808 gives 0.
                    Int64::TryParse(word, whole);
                    return AsObject(whole);
                }
                double real = 0;
                Double::TryParse(word, real);
                return AsObject(real);
            }

            Ref<String> m_Text;
            // Index of the next unread character, from 0 to the text's length. It only moves
            // forward, and all readers share it, so each must stop exactly behind its own value.
            int32_t m_Position = 0;
        };
    }

    Ref<ScriptObject> JsonText::Deserialize(const Ref<String>& json)
    {
        // A null text gives null, the same answer as for the text null or for text that cannot be
        // read.
        if (json.IsNull())
            return Ref<ScriptObject>();
        JsonTextReader reader(json);
        return reader.ReadValue();
    }
}
