/*
 * Builds a JSON tree from the fields that serialize functions transfer and prints it as compact or
 * indented text. BeginField appends a node to the current one and makes it current, the basic
 * transfers overwrite that node with their value, and EndField returns to the parent; a stack of
 * meta flags grows and shrinks along with it. Names and strings are copied into the tree's pool,
 * so the source data may go away before printing. Printing streams the tree straight into the
 * caller's string, and the indented form is made from the compact text in a second pass.
 */
#include "Runtime/Serialization/Json/JsonTreeWriter.h"

#include <cstdio>
#include <limits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialization/Json/JsonDocument.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include <rapidjson/writer.h>

namespace
{
    // The printer's output stream: the text goes straight into the caller's
    // string, which grows by doubling, instead of into a buffer of its own
    // that grows by half (a copy each time under TempAlloc) and is copied
    // out at the end. Writes fill the string's whole size; Finish cuts it to
    // the text's length.
    class StringOutput
    {
    public:
        // The library's writer needs this name in its output stream type.
        typedef char Ch;

        // The old text is dropped and the string's whole capacity becomes room to write in. The
        // cursor and the end point into the string's storage, so nothing else may resize it until
        // Finish.
        explicit StringOutput(core::string& out) : m_Out(out)
        {
            m_Out.resize(0);
            m_Out.resize(m_Out.capacity());
            m_Cursor = m_Out.data();
            m_End = m_Cursor + m_Out.size();
        }

        void Put(Ch c)
        {
            if (m_Cursor == m_End)
                Grow(1);
            *m_Cursor++ = c;
        }
        // The library reserves room for each token, then puts it unchecked.
        void Reserve(size_t count)
        {
            if (static_cast<size_t>(m_End - m_Cursor) < count)
                Grow(count);
        }
        // Checks nothing: a Reserve that covers this character must have come before.
        void PutUnsafe(Ch c) { *m_Cursor++ = c; }
        // The library calls this at the end of the root value. Nothing is buffered here, and
        // cutting the string to length is left to Finish.
        void Flush() {}
        void Finish() { m_Out.resize(static_cast<size_t>(m_Cursor - m_Out.data())); }

    private:
        // The resize can move the characters, so the cursor is saved as an offset and rebuilt
        // afterwards. With 200 characters used of 200, a request for 1 doubles the size to 400,
        // while a request for 1000 exceeds that and gives 1200.
        void Grow(size_t count)
        {
            const size_t used = static_cast<size_t>(m_Cursor - m_Out.data());
            size_t size = m_Out.size() < 128 ? 256 : 2 * m_Out.size();
            if (size < used + count)
                size = used + count;
            m_Out.resize(size);
            m_Cursor = m_Out.data() + used;
            m_End = m_Out.data() + m_Out.size();
        }

        core::string& m_Out;
        char* m_Cursor;
        char* m_End;
    };

    // Found by the library's unqualified calls: the unchecked puts it makes
    // after each reservation.
    void PutReserve(StringOutput& stream, size_t count) { stream.Reserve(count); }
    // This belongs together with PutReserve. With only this one, the library's fallback would
    // reserve nothing and these unchecked writes could pass the end of the string.
    void PutUnsafe(StringOutput& stream, char c) { stream.PutUnsafe(c); }

    void PrintCompact(const JsonDocument& document, core::string& out)
    {
        JsonTempAllocator allocator;
        StringOutput stream(out);
        // Without the flag for NaN and the infinities the writer would stop at the first such
        // number and leave the text incomplete.
        rapidjson::Writer<StringOutput, rapidjson::UTF8<char>, rapidjson::UTF8<char>, JsonTempAllocator, rapidjson::kWriteNanAndInfFlag> writer(
            stream, &allocator);
        document.Accept(writer);
        // Until this call the string still has unwritten room behind the text.
        stream.Finish();
    }

    void AppendIndent(core::string& out, int depth)
    {
        out.push_back('\n');
        for (int i = 0; i < depth * 4; ++i)
            out.push_back(' ');
    }

    // The compact text laid out one member or element per line, indented by
    // 4 spaces per level, ": " after keys; empty objects and arrays stay
    // "{}" and "[]". (The library's own pretty printer cannot print NaN and
    // the infinities.)
    void AppendPretty(const char* text, size_t length, core::string& out)
    {
        out.reserve(length + length / 2);
        int depth = 0;
        bool inString = false;
        for (size_t i = 0; i < length; ++i)
        {
            const char c = text[i];
            if (inString)
            {
                out.push_back(c);
                // A backslash and the character after it are copied as a pair, so an escaped quote
                // does not end the string, while in \\" the second backslash is used up and the
                // quote does end it.
                if (c == '\\' && i + 1 < length)
                    out.push_back(text[++i]);
                else if (c == '"')
                    inString = false;
                continue;
            }
            // In compact text a closing bracket directly after an opening one means an empty
            // container. Both ends check for it, so {"a":[]} gets line breaks inside the object
            // but none inside the array.
            const bool opensEmpty = i + 1 < length && (text[i + 1] == '}' || text[i + 1] == ']');
            const bool closesEmpty = i > 0 && (text[i - 1] == '{' || text[i - 1] == '[');
            // The closing bracket belongs to the outer level, so the depth drops before its line
            // is started.
            if ((c == '}' || c == ']') && !closesEmpty)
                AppendIndent(out, --depth);
            out.push_back(c);
            if (c == '"')
                inString = true;
            else if ((c == '{' || c == '[') && !opensEmpty)
                AppendIndent(out, ++depth);
            else if (c == ',')
                AppendIndent(out, depth);
            else if (c == ':')
                out.push_back(' ');
        }
    }
}

// Adds to the document and its pool a spare value for nodes that no parent can take.
struct JsonTreeWriter::Tree : JsonDocumentStorage
{
    JsonValue scratch;
};

JsonTreeWriter::JsonTreeWriter(uint32_t options)
    : TransferBase(options, kMemTempAlloc)
    , m_Tree(NewWithLabel<Tree>(kMemTempAlloc))
    , m_MetaFlags(kMemTempAlloc)
    , m_Current(nullptr)
    , m_TypelessName(nullptr)
    , m_TypelessMetaFlags(0)
{
    m_MetaFlags.reserve(64);
    // The bottom entry stands for the root and is never popped by a matched EndField, so reading
    // the current flags works before any field is open.
    m_MetaFlags.push_back(0);
    m_Tree->document.SetObject();
    m_Current = &m_Tree->document;
}

JsonTreeWriter::~JsonTreeWriter()
{
    DeleteWithLabel(m_Tree, kMemTempAlloc);
}

JsonDocument& JsonTreeWriter::GetDocument()
{
    return m_Tree->document;
}

// Returns false without changing any state, so EndField may follow only when this returned true.
// The node starts as an empty object, which suits structures; scalars and arrays replace it.
bool JsonTreeWriter::BeginField(const char* name, uint32_t metaFlags, JsonValue*& parent)
{
    if ((metaFlags & kJsonMetaSkippable) != 0 && (m_Flags & kJsonSkipSkippableFields) != 0)
        return false;
    // Flags of the enclosing fields are carried down, which is how a toggle flag on an array
    // reaches its elements.
    m_MetaFlags.push_back(metaFlags | CurrentMetaFlags());
    parent = m_Current;
    JsonValue node(rapidjson::kObjectType);
    m_Current = AppendToParent(*parent, name, node);
    if (m_Current == nullptr)
    {
        // A node that has nowhere to go is still filled (serialize functions
        // run to their end), in a scratch value dropped afterwards.
        m_Current = &m_Tree->scratch.SetObject();
    }
    return true;
}

void JsonTreeWriter::EndField(JsonValue* parent)
{
    m_MetaFlags.pop_back();
    m_Current = parent;
}

void JsonTreeWriter::BeginArray(size_t elementCount)
{
    m_Current->SetArray();
    // An array never holds more than the library's element count type.
    if (elementCount != 0 && elementCount <= std::numeric_limits<rapidjson::SizeType>::max())
        m_Current->Reserve(static_cast<rapidjson::SizeType>(elementCount), m_Tree->pool);
}

// Moves the node into the parent and returns its address there. That address holds only until the
// parent gets its next child, which may move its storage; fields are closed before their siblings
// are opened, so the current node stays valid.
JsonValue* JsonTreeWriter::AppendToParent(JsonValue& parent, const char* name, JsonValue& node)
{
    JsonPoolAllocator& allocator = m_Tree->pool;
    if (parent.IsArray())
    {
        parent.PushBack(node, allocator);
        return &parent[parent.Size() - 1];
    }
    if (parent.IsObject())
    {
        // The key is copied into the pool, and a null name becomes an empty key. Names already
        // present are not looked for, so repeating one gives a second member.
        JsonValue key(name != nullptr ? name : "", allocator);
        parent.AddMember(key, node, allocator);
        return &(parent.MemberEnd() - 1)->value;
    }
    ErrorString("Unexpected node type.");
    node.SetNull();
    return nullptr;
}

void JsonTreeWriter::TransferBasicData(bool& data) { m_Current->SetBool(data); }
void JsonTreeWriter::TransferBasicData(int8_t& data) { m_Current->SetInt(data); }
void JsonTreeWriter::TransferBasicData(int16_t& data) { m_Current->SetInt(data); }
void JsonTreeWriter::TransferBasicData(int32_t& data) { m_Current->SetInt(data); }
void JsonTreeWriter::TransferBasicData(uint16_t& data) { m_Current->SetUint(data); }
void JsonTreeWriter::TransferBasicData(uint32_t& data) { m_Current->SetUint(data); }
void JsonTreeWriter::TransferBasicData(float& data) { m_Current->SetDouble(data); }
void JsonTreeWriter::TransferBasicData(double& data) { m_Current->SetDouble(data); }

void JsonTreeWriter::TransferBasicData(uint8_t& data)
{
    // Any value other than 0 becomes true, so a toggled byte of 2 would read back as 1.
    if ((CurrentMetaFlags() & kMetaToggle) != 0)
        m_Current->SetBool(data != 0);
    else
        m_Current->SetUint(data);
}

namespace
{
    // Two hexadecimal characters per byte, in memory order.
    void SetHexString(JsonValue& node, const void* value, JsonPoolAllocator& allocator)
    {
        // The value must have 8 readable bytes, which give 16 characters and a terminator. On a
        // little-endian machine 1 becomes 0100000000000000.
        char text[17];
        BytesToHexString(value, 8, text);
        text[16] = 0;
        node.SetString(text, 16, allocator);
    }
}

void JsonTreeWriter::TransferBasicData(int64_t& data)
{
    if ((CurrentMetaFlags() & kJsonMetaHex64) != 0)
        SetHexString(*m_Current, &data, m_Tree->pool);
    else
        m_Current->SetInt64(data);
}

void JsonTreeWriter::TransferBasicData(uint64_t& data)
{
    if ((CurrentMetaFlags() & kJsonMetaHex64) != 0)
        SetHexString(*m_Current, &data, m_Tree->pool);
    else
        m_Current->SetUint64(data);
}

void JsonTreeWriter::TransferStringData(const char* text, size_t length)
{
    m_Current->SetString(text, static_cast<rapidjson::SizeType>(length), m_Tree->pool);
}

void JsonTreeWriter::TransferPPtr(int32_t& instanceID)
{
    // Without remapping the instance ID itself is stored as the file ID, with a path ID of 0.
    int32_t fileID = instanceID;
    int64_t pathID = 0;
    if (NeedsInstanceIDRemapping())
    {
        const FileIDAndPathID pair = TranslateInstanceIDToFileIDAndPathID(instanceID);
        fileID = pair.m_FileID;
        pathID = pair.m_PathID;
    }
    Transfer(fileID, "m_FileID", kMetaInternalField);
    Transfer(pathID, "m_PathID", kMetaInternalField);
}

void JsonTreeWriter::TransferTypelessSize(uint32_t&, const char* name, uint32_t metaFlags)
{
    // Only the pointer is kept, so the name must stay valid until TransferTypelessBytes, which
    // creates the field. The size is ignored here because the bytes call brings its own count.
    m_TypelessName = name;
    m_TypelessMetaFlags = metaFlags;
}

void JsonTreeWriter::TransferTypelessBytes(uint32_t byteCount, const void* buffer)
{
    JsonValue* parent = nullptr;
    if (!BeginField(m_TypelessName, m_TypelessMetaFlags, parent))
        return;
    // A null buffer still yields the field, as an empty array, whatever the count says.
    BeginArray(buffer != nullptr ? byteCount : 0);
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < byteCount && bytes != nullptr; ++i)
        m_Current->PushBack(JsonValue(static_cast<unsigned>(bytes[i])), m_Tree->pool);
    EndField(parent);
}

void JsonTreeWriter::SetVersion(int32_t version)
{
    // Only an object can hold the version member; for any other node the version is dropped
    // without an error.
    if (!m_Current->IsObject())
        return;
    // The longest value, -2147483648, needs 11 characters and a terminator, so 16 are enough.
    char text[16];
    const int length = snprintf(text, sizeof(text), "%d", version);
    JsonPoolAllocator& allocator = m_Tree->pool;
    m_Current->AddMember(JsonValue("serializedVersion", allocator), JsonValue(text, static_cast<rapidjson::SizeType>(length), allocator), allocator);
}

void JsonTreeWriter::OutputToString(core::string& out, uint32_t mode) const
{
    if ((mode & kJsonOutputPretty) == 0)
    {
        PrintCompact(m_Tree->document, out);
        return;
    }
    core::string compact(kMemTempAlloc);
    PrintCompact(m_Tree->document, compact);
    // The indented text is appended, so the caller's old contents must go first.
    out.assign("", size_t(0));
    AppendPretty(compact.c_str(), compact.size(), out);
}
