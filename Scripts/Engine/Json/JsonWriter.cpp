// Writing JSON text from the script layer's values, by the value's type.
#include "Scripts/Engine/Json/JsonText.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Helpers/ScriptMemberValues.h"

namespace TarvoEngine
{
    namespace
    {
        // Compared along with the class name, so a generic class of the same name in another
        // namespace is not taken for a collection.
        constexpr const char* kJsonGenericNamespace = "System.Collections.Generic";

        // The class or one of its bases is the generic collection named.
        bool IsJsonGenericCollection(const ScriptClass* klass, const char* name)
        {
            // Climbing the parents lets a script class derived from a generic list or dictionary
            // count as one. Type arguments are not compared, so a list of any element type
            // matches; the number after the backquote in the name is how many type parameters
            // there are. A null class gives false.
            for (; klass != nullptr; klass = klass->parent)
                if (ScriptLookup::IsGenericInstance(klass) && strcmp(klass->name, name) == 0 && strcmp(klass->nameSpace, kJsonGenericNamespace) == 0)
                    return true;
            return false;
        }

        bool IsJsonList(const Ref<ScriptObject>& value)
        {
            // Needs a value that is not null, which WriteValue has made sure of before it asks.
            // Any one of the three tests is enough.
            const ScriptClass* klass = value.GetObject()->GetClass();
            return klass->IsArray() || Is<IList>(value) || IsJsonGenericCollection(klass, "List`1");
        }

        bool IsJsonDictionary(const Ref<ScriptObject>& value)
        {
            return Is<IDictionary>(value) || IsJsonGenericCollection(value.GetObject()->GetClass(), "Dictionary`2");
        }

        // Indexed by a value from 0 to 15. The letters are lower case, and the tests expect them
        // so.
        const char kJsonHexDigits[] = "0123456789abcdef";

        // An array element by element, any other collection through its enumerator.
        template<class Visit>
        void ForEachScriptElement(const Ref<ScriptObject>& collection, Visit visit)
        {
            const ScriptClass* klass = collection.GetObject()->GetClass();
            if (klass->IsArray())
            {
                // Elements lie side by side, elementSize bytes apart, so element 3 of an int32_t
                // array starts 12 bytes in. The index is widened to size_t before the
                // multiplication, which keeps the offset from being worked out in 32 bits. Boxing
                // turns each element into an object, so the visitor sees the same kind of argument
                // for every collection.
                const Ref<ArrayBase> array = Ref<ArrayBase>::FromObject(collection.GetObject());
                for (int32_t i = 0; i < array->GetLength(); ++i)
                    visit(BoxScriptValue(klass->elementClass, array->GetElements() + static_cast<size_t>(i) * klass->elementSize));
                return;
            }
            // An enumerator starts before the first element, so MoveNext has to succeed before
            // get_Current is read. An empty collection therefore makes no visit.
            const Ref<IEnumerator> elements = Cast<IEnumerable>(collection)->GetEnumerator();
            while (elements->MoveNext())
                visit(elements->get_Current());
        }

        // Reads by property name because the entry type differs: a generic dictionary yields
        // KeyValuePair and a Hashtable yields DictionaryEntry, and both have Key and Value.
        Ref<ScriptObject> ReadJsonEntryPart(const Ref<ScriptObject>& entry, const char* name)
        {
            Ref<ScriptObject> value;
            TryReadScriptProperty(entry, name, value);
            return value;
        }

        // Walks a value recursively and appends to one shared builder, so the order of the calls
        // is the order of the text. A writer serves one Serialize call; a second WriteValue at the
        // top level would run on from the first.
        class JsonTextWriter
        {
        public:
            JsonTextWriter() : m_Text(New<StringBuilder>()) {}

            Ref<String> ToString() const { return m_Text->ToString(); }

            void WriteValue(const Ref<ScriptObject>& value)
            {
                // Everything after this point may take the class from the object.
                if (value.IsNull())
                {
                    WriteAscii("null");
                    return;
                }
                if (Ref<String> text = As<String>(value))
                {
                    WriteString(text);
                    return;
                }
                const ScriptClass* klass = value.GetObject()->GetClass();
                // An enum is given the plain value type code, so it passes by the character and
                // number branches and ends in the last one as quoted text: HideFlags::DontSave
                // becomes "DontSave", not a number.
                const ScriptElementType code = ScriptLookup::IsEnum(klass) ? kElementTypeValueType : ScriptLookup::GetTypeCode(klass);
                // The order decides the form. A collection that counts as both list and dictionary
                // is written as a list. A character becomes a string of length one, so it gets the
                // same escapes as other text. The "R" format asks for digits that read back to the
                // same number. The integer branch relies on the codes from I1 to U8 being
                // consecutive, with no other kind between them; integers are written without
                // quotes, whatever is left with them.
                if (code == kElementTypeBoolean)
                    WriteAscii(Unbox<bool>(value) ? "true" : "false");
                else if (IsJsonList(value))
                    WriteList(value);
                else if (IsJsonDictionary(value))
                    WriteDictionary(value);
                else if (code == kElementTypeChar)
                    WriteString(String::NewFromUTF16(reinterpret_cast<const uint16_t*>(&Unbox<char16_t>(value)), 1));
                else if (code == kElementTypeR4)
                    m_Text->Append(Single::ToString(Unbox<float>(value), String::NewFromUTF8("R")));
                else if (code == kElementTypeR8)
                    m_Text->Append(Double::ToString(Unbox<double>(value), String::NewFromUTF8("R")));
                else if (code >= kElementTypeI1 && code <= kElementTypeU8)
                    m_Text->Append(ObjectToString(value));
                else
                    WriteString(ObjectToString(value));
            }

        private:
            // For ASCII literals and escapes, which decode from UTF-8 to the same characters.
            void WriteAscii(const char* text) { m_Text->Append(String::NewFromUTF8(text)); }

            void WriteList(const Ref<ScriptObject>& list)
            {
                m_Text->Append(u'[');
                // The comma goes in front of each element except the first, so no comma trails and
                // an empty list gives []. The flag belongs to this call, so a nested list starts
                // afresh.
                bool first = true;
                ForEachScriptElement(list, [&](const Ref<ScriptObject>& element) {
                    if (!first)
                        m_Text->Append(u',');
                    first = false;
                    WriteValue(element);
                });
                m_Text->Append(u']');
            }

            // Entries in the dictionary's enumeration order, each key as its text.
            void WriteDictionary(const Ref<ScriptObject>& dictionary)
            {
                m_Text->Append(u'{');
                bool first = true;
                ForEachScriptElement(dictionary, [&](const Ref<ScriptObject>& entry) {
                    if (!first)
                        m_Text->Append(u',');
                    first = false;
                    // JSON keys must be strings, so a key goes through its text and then the usual
                    // quoting and escaping: the integer 7 becomes "7". The value keeps its own
                    // form.
                    WriteString(ObjectToString(ReadJsonEntryPart(entry, "Key")));
                    m_Text->Append(u':');
                    WriteValue(ReadJsonEntryPart(entry, "Value"));
                });
                m_Text->Append(u'}');
            }

            void WriteString(const Ref<String>& text)
            {
                m_Text->Append(u'"');
                for (int32_t i = 0; i < text->GetLength(); ++i)
                {
                    const char16_t c = text->GetChars()[i];
                    switch (c)
                    {
                        // The quote and the backslash lie inside the printable range tested below,
                        // so they need cases of their own or they would go out bare and break the
                        // string.
                        case u'"': WriteAscii("\\\""); break;
                        case u'\\': WriteAscii("\\\\"); break;
                        case u'\b': WriteAscii("\\b"); break;
                        case u'\f': WriteAscii("\\f"); break;
                        case u'\n': WriteAscii("\\n"); break;
                        case u'\r': WriteAscii("\\r"); break;
                        case u'\t': WriteAscii("\\t"); break;
                        default:
                            // Printable ASCII goes out as it is and everything else as a code, so
                            // the finished string is pure ASCII.
                            if (c >= 32 && c <= 126)
                                m_Text->Append(c);
                            else
                                WriteEscapedCode(c);
                    }
                }
                m_Text->Append(u'"');
            }

            void WriteEscapedCode(char16_t c)
            {
                const char escape[] = { '\\', 'u', kJsonHexDigits[(c >> 12) & 15], kJsonHexDigits[(c >> 8) & 15], kJsonHexDigits[(c >> 4) & 15],
                    kJsonHexDigits[c & 15], 0 };
                WriteAscii(escape);
            }

            Ref<StringBuilder> m_Text;
        };
    }

    Ref<String> JsonText::Serialize(const Ref<ScriptObject>& value)
    {
        // A new writer for each call, so no text carries over. A null value still gives a string,
        // the word null.
        JsonTextWriter writer;
        writer.WriteValue(value);
        return writer.ToString();
    }
}

void RegisterJsonTextScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Script code finds the methods through this registration, so a further script-visible method
    // has to be added to the chain as well.
    r.Class<JsonText>("TarvoEngine", "JsonText").Sealed().TARVO_METHOD(JsonText, Deserialize).TARVO_METHOD(JsonText, Serialize);
}
