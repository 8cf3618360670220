#include "Runtime/Serialization/Json/JsonTreeReader.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/HexDigits.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialization/Json/JsonDocument.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace
{
    // Numbers arrive as their text and are converted by NumberConverter:
    // the library's fast path can be one ulp off (breaking float round
    // trips), and its full-precision path turns a zero significand far below
    // the normal range ("0e-322") into a wrong value. Iterative: nesting
    // depth in outside text must not become recursion depth.
    constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;

    // Beside the library's error codes: the text holds a NUL byte.
    constexpr int kParseErrorNulByte = -1;

    // The library's in-situ stream, bounded by the text's length instead of
    // a NUL: like the library's other streams it reads a NUL at the end.
    struct BoundedInsituStream
    {
        typedef char Ch;

        BoundedInsituStream(char* text, size_t length) : src(text), dst(nullptr), head(text), end(text + length) {}

        Ch Peek() const { return src != end ? *src : '\0'; }
        Ch Take() { return src != end ? *src++ : '\0'; }
        size_t Tell() const { return static_cast<size_t>(src - head); }

        // Decoded text is written behind the reading position.
        void Put(Ch c) { *dst++ = c; }
        Ch* PutBegin() { return dst = src; }
        size_t PutEnd(Ch* begin) { return static_cast<size_t>(dst - begin); }
        void Flush() {}

        char* src;
        char* dst;
        char* head;
        char* end;
    };
}

// Like the library's own in-situ stream, it is copied while a number is read:
// the original then still stands at the number's start, where the number's
// text is taken from.
template<>
struct rapidjson::StreamTraits<BoundedInsituStream>
{
    enum { copyOptimization = 1 };
};

namespace
{

    locale_t CLocale()
    {
        static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return s_Locale;
    }

    // Builds the document from the parser's events, converting each number
    // from its text: an integer literal keeps the library's integer kinds
    // (as the library itself would store it), any other number (fractions,
    // exponents, integers past 64 bits, NaN and the infinities) becomes the
    // correctly rounded double (std::from_chars, which ignores the locale).
    // A finite number too large for a double is refused, as the library
    // refuses it.
    class NumberConverter
    {
    public:
        explicit NumberConverter(JsonDocument& document) : m_Document(document) {}

        bool Null() { return m_Document.Null(); }
        bool Bool(bool value) { return m_Document.Bool(value); }
        bool Int(int value) { return m_Document.Int(value); }
        bool Uint(unsigned value) { return m_Document.Uint(value); }
        bool Int64(int64_t value) { return m_Document.Int64(value); }
        bool Uint64(uint64_t value) { return m_Document.Uint64(value); }
        bool Double(double value) { return m_Document.Double(value); }
        bool String(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.String(text, length, copy); }
        bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.Key(text, length, copy); }
        bool StartObject() { return m_Document.StartObject(); }
        bool EndObject(rapidjson::SizeType count) { return m_Document.EndObject(count); }
        bool StartArray() { return m_Document.StartArray(); }
        bool EndArray(rapidjson::SizeType count) { return m_Document.EndArray(count); }

        bool RawNumber(const char* text, rapidjson::SizeType length, bool)
        {
            const bool negative = length != 0 && text[0] == '-';
            uint64_t magnitude = 0;
            bool integer = length > (negative ? 1u : 0u);
            for (rapidjson::SizeType i = negative ? 1 : 0; i < length && integer; ++i)
            {
                const uint64_t digit = uint64_t(text[i] - '0');
                integer = text[i] >= '0' && text[i] <= '9' && magnitude <= (UINT64_MAX - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
            if (integer && !negative)
                return m_Document.Uint64(magnitude);
            if (integer && magnitude <= uint64_t(INT64_MAX) + 1)
                return m_Document.Int64(static_cast<int64_t>(0 - magnitude));
            double value = 0.0;
            const std::from_chars_result result = std::from_chars(text, text + length, value);
            if (result.ec == std::errc() && result.ptr == text + length)
                return m_Document.Double(value);
            if (result.ec != std::errc::result_out_of_range)
                return false;
            // Past a double's range, the C library tells an underflow (0)
            // from an overflow. The text is not terminated: it converts a
            // terminated copy.
            core::string terminated(text, length, kMemTempAlloc);
            errno = 0;
            value = strtod_l(terminated.c_str(), nullptr, CLocale());
            if (std::isinf(value) && errno == ERANGE)
                return false;
            return m_Document.Double(value);
        }

    private:
        JsonDocument& m_Document;
    };

    // Runs the parse for the document's Populate.
    template<unsigned Flags, class Stream>
    struct ParseInto
    {
        Stream& stream;
        rapidjson::GenericReader<rapidjson::UTF8<char>, rapidjson::UTF8<char>, JsonTempAllocator>& reader;
        bool operator()(JsonDocument& document)
        {
            NumberConverter converter(document);
            return !reader.template Parse<Flags>(stream, converter).IsError();
        }
    };

    // NaN and negative values give 0, values past the range its largest.
    uint32_t DoubleToUInt32(double value)
    {
        if (!(value >= 0.0))
            return 0;
        if (value >= 4294967296.0)
            return UINT32_MAX;
        return static_cast<uint32_t>(value);
    }

    // Leading blanks, an optional sign and digits; 0 when there are none.
    uint32_t ParseDecimalLowBits(const char* text)
    {
        return static_cast<uint32_t>(strtoll(text, nullptr, 10));
    }

    int32_t DecodeInt32(const JsonValue& node)
    {
        if (node.IsInt())
            return node.GetInt();
        if (node.IsNumber())
            return static_cast<int32_t>(DoubleToUInt32(node.GetDouble()));
        if (node.IsString())
            return static_cast<int32_t>(ParseDecimalLowBits(node.GetString()));
        return 0;
    }

    uint32_t DecodeUInt32(const JsonValue& node)
    {
        if (node.IsUint())
            return node.GetUint();
        if (node.IsNumber())
            return DoubleToUInt32(node.GetDouble());
        if (node.IsString())
            return ParseDecimalLowBits(node.GetString());
        return 0;
    }

    double DecodeDouble(const JsonValue& node)
    {
        if (node.IsNumber())
            return node.GetDouble();
        if (node.IsString())
            return SimpleStringToFloat(node.GetString());
        return 0.0;
    }

    // 16 hexadecimal characters, two per byte in memory order; anything
    // shorter or not hexadecimal leaves the value as it was.
    template<class T>
    void DecodeHex64(const JsonValue& node, T& data)
    {
        if (!node.IsString() || node.GetStringLength() < 16)
            return;
        const char* text = node.GetString();
        for (int i = 0; i < 16; ++i)
            if (!IsHexDigit(text[i]))
                return;
        HexStringToBytes(text, 8, &data);
    }

    // An integer number's 64 bits; any other member leaves the value.
    template<class T>
    void DecodeInteger64(const JsonValue& node, T& data)
    {
        if (node.IsInt64())
            data = static_cast<T>(node.GetInt64());
        else if (node.IsUint64())
            data = static_cast<T>(node.GetUint64());
    }

    bool SameText(const JsonValue& key, const char* name, size_t length)
    {
        return key.GetStringLength() == length && memcmp(key.GetString(), name, length) == 0;
    }

    const JsonValue* FindExactMember(const JsonValue& node, const char* name)
    {
        const size_t length = strlen(name);
        for (JsonValue::ConstMemberIterator member = node.MemberBegin(); member != node.MemberEnd(); ++member)
            if (SameText(member->name, name, length))
                return &member->value;
        return nullptr;
    }
}

struct JsonTreeReader::Tree : JsonDocumentStorage
{
    ~Tree()
    {
        if (text != nullptr)
            FreeWithLabel(text, kMemTempAlloc);
    }

    // The copy of a text its caller keeps, parsed in place: the tree's
    // strings point into it.
    char* text = nullptr;
};

JsonTreeReader::JsonTreeReader(const char* text, size_t length, uint32_t options, MemoryLabel arrayLabel)
    : JsonTreeReader(nullptr, 0, options, arrayLabel, false)
{
    // Without the in-situ flag the text is only read (Parse copies it).
    Parse(const_cast<char*>(text), length, false);
}

JsonTreeReader::JsonTreeReader(char* buffer, size_t length, uint32_t options, MemoryLabel arrayLabel, bool inSitu)
    : TransferBase(options, arrayLabel)
    , m_Tree(NewWithLabel<Tree>(kMemTempAlloc))
    , m_DidReadLastProperty(false)
    , m_TypeName(nullptr)
    , m_Current(nullptr)
    , m_MetaFlags(kMemTempAlloc)
    , m_ElementCounters(kMemTempAlloc)
    , m_LocalRenames(nullptr)
    , m_ParseError(0)
    , m_ParseErrorOffset(0)
    , m_TypelessNode(nullptr)
{
    m_MetaFlags.reserve(64);
    m_MetaFlags.push_back({ -1, 0 });
    m_ElementCounters.reserve(64);
    m_ElementCounters.push_back(0);
    m_Current = &m_Tree->document;
    if (buffer != nullptr)
        Parse(buffer, length, inSitu);
}

JsonTreeReader::~JsonTreeReader()
{
    DeleteWithLabel(m_Tree, kMemTempAlloc);
}

void JsonTreeReader::Parse(char* text, size_t length, bool inSitu)
{
    JsonDocument& document = m_Tree->document;
    document.SetNull();
    if (text == nullptr)
        return;
    // The library takes a NUL for the end of the text, wherever it is: the
    // parse stops at the first one, and one before the end is refused below.
    rapidjson::GenericReader<rapidjson::UTF8<char>, rapidjson::UTF8<char>, JsonTempAllocator> reader(&m_Tree->base);
    // A text the caller keeps is copied once and the copy parsed in place:
    // strings and numbers are then taken where they stand, instead of being
    // gathered character by character on the library's stack and copied
    // again into the tree.
    char* parsedText = text;
    if (!inSitu)
    {
        if (m_Tree->text != nullptr)
            FreeWithLabel(m_Tree->text, kMemTempAlloc);
        m_Tree->text = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemTempAlloc));
        memcpy(m_Tree->text, text, length);
        parsedText = m_Tree->text;
    }
    BoundedInsituStream stream(parsedText, length);
    ParseInto<kParseFlags | rapidjson::kParseInsituFlag, BoundedInsituStream> parse{ stream, reader };
    document.Populate(parse);
    const size_t parsed = stream.Tell();
    if (reader.HasParseError())
    {
        m_ParseErrorOffset = reader.GetErrorOffset();
        const bool atNul = m_ParseErrorOffset < length && text[m_ParseErrorOffset] == '\0';
        m_ParseError = atNul ? kParseErrorNulByte : reader.GetParseErrorCode();
    }
    else if (parsed != length)
    {
        m_ParseErrorOffset = parsed;
        m_ParseError = kParseErrorNulByte;
    }
    if (m_ParseError != 0)
        document.SetNull();
}

const char* JsonTreeReader::GetParseErrorMessage() const
{
    if (m_ParseError == kParseErrorNulByte)
        return "The text holds a NUL byte.";
    return m_ParseError != 0 ? rapidjson::GetParseError_En(static_cast<rapidjson::ParseErrorCode>(m_ParseError)) : "";
}

const JsonValue* JsonTreeReader::FindMember(const JsonValue* node, const char* name)
{
    if (node->IsObject())
        return name != nullptr ? FindExactMember(*node, name) : nullptr;
    if (!node->IsArray())
        return nullptr;
    // An unnamed read walks the array.
    uint32_t& counter = m_ElementCounters.back();
    if (counter >= node->Size())
        return nullptr;
    return &(*node)[counter++];
}

const JsonValue* JsonTreeReader::FindMemberOrRenamed(const char* name)
{
    if (const JsonValue* member = FindMember(m_Current, name))
        return member;
    if (m_TypeName == nullptr || name == nullptr)
        return nullptr;
    const FieldRenameTable* tables[2] = { m_LocalRenames, &GetFieldRenameTable() };
    for (const FieldRenameTable* table : tables)
    {
        const FieldRenameSet* formerNames = table != nullptr ? FindFieldRenames(*table, m_TypeName, name) : nullptr;
        if (formerNames == nullptr)
            continue;
        for (const char* formerName : *formerNames)
            if (const JsonValue* member = FindMember(m_Current, formerName))
                return member;
    }
    return nullptr;
}

bool JsonTreeReader::BeginField(const char* name, const char* typeName, uint32_t metaFlags, JsonReadScope& scope)
{
    m_DidReadLastProperty = false;
    if ((metaFlags & kJsonMetaSkippable) != 0 && (m_Flags & kJsonSkipSkippableFields) != 0)
        return false;
    if (name != nullptr && !m_Current->IsObject())
        return false;
    const JsonValue* member = FindMemberOrRenamed(name);
    if (member == nullptr)
        return false;
    scope.node = m_Current;
    scope.typeName = m_TypeName;
    m_Current = member;
    m_TypeName = typeName;
    m_MetaFlags.push_back({ -1, metaFlags | CurrentMetaFlags() });
    m_ElementCounters.push_back(0);
    return true;
}

void JsonTreeReader::EndField(const JsonReadScope& scope)
{
    m_MetaFlags.pop_back();
    m_ElementCounters.pop_back();
    m_Current = scope.node;
    m_TypeName = scope.typeName;
    m_DidReadLastProperty = true;
}

int32_t JsonTreeReader::GetArrayElementCount()
{
    if (m_Current->IsNull())
        return 0;
    if (!m_Current->IsArray())
    {
        ErrorString("Unexpected node type.");
        return -1;
    }
    // The parse holds every element, so the count is what the text has.
    return static_cast<int32_t>(m_Current->Size() < INT32_MAX ? m_Current->Size() : INT32_MAX);
}

void JsonTreeReader::EnterArrayElement(int32_t index, const char* typeName, JsonReadScope& scope)
{
    scope.node = m_Current;
    scope.typeName = m_TypeName;
    m_Current = &(*m_Current)[static_cast<rapidjson::SizeType>(index)];
    m_TypeName = typeName;
}

void JsonTreeReader::LeaveArrayElement(const JsonReadScope& scope)
{
    m_Current = scope.node;
    m_TypeName = scope.typeName;
}

void JsonTreeReader::TransferBasicData(bool& data)
{
    const JsonValue& node = *m_Current;
    if (node.IsBool())
        data = node.GetBool();
    else if (node.IsString())
        data = StrICmp(node.GetString(), "true") == 0;
    else if (node.IsNumber())
        data = node.GetDouble() != 0.0;
    else
        data = false;
}

void JsonTreeReader::TransferBasicData(int8_t& data) { data = static_cast<int8_t>(DecodeInt32(*m_Current)); }
void JsonTreeReader::TransferBasicData(int16_t& data) { data = static_cast<int16_t>(DecodeInt32(*m_Current)); }
void JsonTreeReader::TransferBasicData(int32_t& data) { data = DecodeInt32(*m_Current); }
void JsonTreeReader::TransferBasicData(uint16_t& data) { data = static_cast<uint16_t>(DecodeUInt32(*m_Current)); }
void JsonTreeReader::TransferBasicData(uint32_t& data) { data = DecodeUInt32(*m_Current); }
void JsonTreeReader::TransferBasicData(float& data) { data = static_cast<float>(DecodeDouble(*m_Current)); }

void JsonTreeReader::TransferBasicData(double& data)
{
    // Text is read with float precision.
    data = m_Current->IsNumber() ? m_Current->GetDouble() : DecodeDouble(*m_Current);
}

void JsonTreeReader::TransferBasicData(uint8_t& data)
{
    if ((CurrentMetaFlags() & kMetaToggle) != 0 && m_Current->IsBool())
        data = m_Current->GetBool() ? 1 : 0;
    else
        data = static_cast<uint8_t>(DecodeUInt32(*m_Current));
}

void JsonTreeReader::TransferBasicData(int64_t& data)
{
    if ((CurrentMetaFlags() & kJsonMetaHex64) != 0)
        DecodeHex64(*m_Current, data);
    else
        DecodeInteger64(*m_Current, data);
}

void JsonTreeReader::TransferBasicData(uint64_t& data)
{
    if ((CurrentMetaFlags() & kJsonMetaHex64) != 0)
        DecodeHex64(*m_Current, data);
    else
        DecodeInteger64(*m_Current, data);
}

void JsonTreeReader::ReadStringData(core::string& text)
{
    const JsonValue& node = *m_Current;
    if (node.IsString())
    {
        text.assign(node.GetString(), node.GetStringLength());
        return;
    }
    if (node.IsBool())
    {
        text.assign(node.GetBool() ? "true" : "false");
        return;
    }
    if (!node.IsNumber())
    {
        text.assign("", size_t(0));
        return;
    }
    // Wide enough for any double printed with "%f".
    char buffer[400];
    if (node.IsInt())
        snprintf(buffer, sizeof(buffer), "%i", node.GetInt());
    else if (node.IsUint())
        snprintf(buffer, sizeof(buffer), "%u", node.GetUint());
    else if (node.IsInt64())
        snprintf(buffer, sizeof(buffer), "%" PRId64, node.GetInt64());
    else if (node.IsUint64())
        snprintf(buffer, sizeof(buffer), "%" PRIu64, node.GetUint64());
    else
        snprintf(buffer, sizeof(buffer), "%f", node.GetDouble());
    text.assign(buffer);
}

void JsonTreeReader::TransferPPtr(int32_t& instanceID)
{
    int32_t fileID = 0;
    int64_t pathID = 0;
    Transfer(fileID, "m_FileID", kMetaInternalField);
    Transfer(pathID, "m_PathID", kMetaInternalField);
    instanceID = NeedsInstanceIDRemapping() ? TranslateFileIDAndPathIDToInstanceID(fileID, pathID) : fileID;
}

void JsonTreeReader::TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags)
{
    byteCount = 0;
    m_TypelessNode = nullptr;
    JsonReadScope scope;
    if (!BeginField(name, "TypelessData", metaFlags, scope))
        return;
    if (m_Current->IsArray())
    {
        m_TypelessNode = m_Current;
        byteCount = m_Current->Size();
    }
    EndField(scope);
}

void JsonTreeReader::TransferTypelessBytes(uint32_t byteCount, void* buffer)
{
    if (m_TypelessNode == nullptr || buffer == nullptr)
        return;
    const uint32_t count = byteCount < m_TypelessNode->Size() ? byteCount : m_TypelessNode->Size();
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(DecodeUInt32((*m_TypelessNode)[i]));
}

int32_t JsonTreeReader::GetVersion()
{
    MetaFlagEntry& top = m_MetaFlags.back();
    if (top.version != -1)
        return top.version;
    const JsonValue* member = HasMember("serializedVersion");
    top.version = member != nullptr ? DecodeInt32(*member) : 1;
    return top.version;
}

const JsonValue* JsonTreeReader::HasMember(const char* name) const
{
    return m_Current->IsObject() ? FindExactMember(*m_Current, name) : nullptr;
}
