#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include <climits>
#include <cstring>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

namespace
{
    const int32_t kNoCachedElement = INT32_MAX;
    const uint32_t kAlignmentFlags = kMetaAlignBytes | kMetaAnyChildAligned;

    // The tree walks and text compares every field lookup makes, kept inline:
    // a lookup runs for every field of every object read. They answer as
    // TypeTreeIterator's Children, Next, Name and Type do.
    TypeTreeIterator FirstChild(const TypeTreeIterator& node)
    {
        const TypeTree* tree = node.GetTree();
        if (tree == nullptr)
            return TypeTreeIterator();
        const size_t next = node.GetNodeIndex() + 1;
        if (next < tree->m_Nodes.size() && tree->m_Nodes[next].m_Depth == node.GetNode().m_Depth + 1)
            return TypeTreeIterator(tree, next);
        return TypeTreeIterator();
    }

    TypeTreeIterator NextSibling(const TypeTreeIterator& node)
    {
        const TypeTree* tree = node.GetTree();
        if (tree == nullptr)
            return TypeTreeIterator();
        const TypeTreeNode* nodes = tree->m_Nodes.data();
        const size_t count = tree->m_Nodes.size();
        const uint8_t depth = nodes[node.GetNodeIndex()].m_Depth;
        for (size_t i = node.GetNodeIndex() + 1; i < count && nodes[i].m_Depth >= depth; ++i)
            if (nodes[i].m_Depth == depth)
                return TypeTreeIterator(tree, i);
        return TypeTreeIterator();
    }

    const char* TextOf(const TypeTree& tree, uint32_t offset)
    {
        if (offset & kCommonStringOffsetBit)
            return kCommonStringTable + (offset & ~kCommonStringOffsetBit);
        return tree.m_StringBuffer.data() + offset;
    }
    const char* NameOf(const TypeTreeIterator& node) { return TextOf(*node.GetTree(), node.GetNode().m_FieldNameOffset); }
    const char* TypeOf(const TypeTreeIterator& node) { return TextOf(*node.GetTree(), node.GetNode().m_TypeNameOffset); }

    // Field and type names are short: a byte loop beats a library call.
    bool SameText(const char* a, const char* b)
    {
        for (; *a == *b; ++a, ++b)
            if (*a == '\0')
                return true;
        return false;
    }

    // Negative sizes other than -1 can only come from a damaged tree; they
    // are treated as variable so that nothing is added with them.
    bool HasFixedByteSize(const TypeTreeNode& node) { return node.m_ByteSize >= 0; }

    bool IsFixedWithoutAlignment(const TypeTreeNode& node)
    {
        return HasFixedByteSize(node) && (node.m_MetaFlag & kAlignmentFlags) == 0;
    }

    // The fewest bytes a stored node's data takes: its byte size when fixed
    // (padding only adds), an array's count, else the sum of its children.
    uint64_t MinimumStoredByteSize(const TypeTreeIterator& node)
    {
        const TypeTreeNode& data = node.GetNode();
        if (HasFixedByteSize(data))
            return uint64_t(data.m_ByteSize);
        if (data.m_IsArray)
            return sizeof(int32_t);
        uint64_t total = 0;
        for (TypeTreeIterator child = FirstChild(node); !child.IsNull(); child = NextSibling(child))
            total += MinimumStoredByteSize(child);
        return total;
    }

    uint64_t AlignedEnd(const TypeTreeNode& node, uint64_t position)
    {
        return (node.m_MetaFlag & kMetaAlignBytes) ? (position + 3) & ~uint64_t(3) : position;
    }

    bool Contains(const FieldRenameSet* names, const char* name)
    {
        return names != nullptr && names->find(name) != names->end();
    }
}

SafeReader::SafeReader()
    : TransferBase(kTransferNone, kMemSerialization)
    , m_StartPosition(0)
    , m_ByteSize(0)
    , m_Fields(kMemSerialization)
    , m_Arrays(kMemSerialization)
    , m_DidReadLastProperty(false)
    , m_LocalRenames(nullptr)
{
    m_Fields.assign_external(m_InlineFields, m_InlineFields + kInlineFieldDepth);
    m_Fields.clear();
    m_Arrays.assign_external(m_InlineArrays, m_InlineArrays + kInlineArrayDepth);
    m_Arrays.clear();
}

CachedReader& SafeReader::Init(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize, uint32_t flags, MemoryLabel label)
{
    m_Flags = flags;
    m_MemoryLabel = label;
    m_StoredRoot = storedRoot;
    m_StartPosition = start;
    m_ByteSize = byteSize;
    m_Fields.clear();
    m_Arrays.clear();
    m_DidReadLastProperty = false;
    return m_Cache;
}

int SafeReader::BeginField(const char* name, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch)
{
    if (conversion != nullptr)
        *conversion = nullptr;
    m_DidReadLastProperty = false;
    if (m_StoredRoot.IsNull())
        return kSafeReadAbsent;

    if (m_Fields.empty())
    {
        // The root's type is not compared; a differing name is reported and
        // the data read anyway.
        if (!SameText(name, NameOf(m_StoredRoot)))
            ErrorString("name != m_OldBaseType.Name()");
        PushField(m_StoredRoot, typeName, m_StartPosition);
        return kSafeReadFound;
    }

    TypeTreeIterator child;
    uint64_t position = 0;
    if (!FindChild(name, child, position))
        return kSafeReadAbsent;
    FieldEntry& father = m_Fields.back();
    father.scanChild = child;
    father.scanPosition = position;
    father.scanChildEnd = kUnknownEnd;
    if (father.node.GetNode().m_IsArray && !m_Arrays.empty() && child != FirstChild(father.node))
        PositionArrayElement(child, position);

    PushField(child, typeName, position);
    const TypeTreeNode& node = child.GetNode();
    if (ignoreTypeMismatch || SameText(TypeOf(child), typeName))
        return IsFixedWithoutAlignment(node) ? kSafeReadFixedSize : kSafeReadFound;
    if (conversion != nullptr)
        *conversion = FindTypeConversion(TypeOf(child), typeName);
    return kSafeReadTypeMismatch;
}

// Built in place: an entry is pushed for every field read.
void SafeReader::PushField(const TypeTreeIterator& node, const char* typeName, uint64_t position)
{
    const size_t depth = m_Fields.size();
    m_Fields.resize_uninitialized(depth + 1);
    if (m_Fields.size() != depth)
        new (&m_Fields.back()) FieldEntry(node, typeName, position);
}

bool SafeReader::FindChild(const char* name, TypeTreeIterator& child, uint64_t& position)
{
    const FieldEntry& current = m_Fields.back();
    // In order: on from the field found last.
    position = current.scanPosition;
    if (ScanChildren(current.scanChild, current.scanChildEnd, position, name, nullptr, nullptr, child))
        return true;
    // Out of order or renamed: from the first child, former names included.
    const FieldRenameSet* renames = FindFieldRenames(GetFieldRenameTable(), current.typeName, name);
    const FieldRenameSet* localRenames = m_LocalRenames != nullptr ? FindFieldRenames(*m_LocalRenames, current.typeName, name) : nullptr;
    position = current.dataPosition;
    return ScanChildren(FirstChild(current.node), kUnknownEnd, position, name, localRenames, renames, child);
}

// childEnd: where the first child's data ends, when known.
bool SafeReader::ScanChildren(TypeTreeIterator child, uint64_t childEnd, uint64_t& position, const char* name, const FieldRenameSet* localRenames,
    const FieldRenameSet* renames, TypeTreeIterator& found)
{
    for (; !child.IsNull(); child = NextSibling(child), childEnd = kUnknownEnd)
    {
        const char* childName = NameOf(child);
        if (SameText(childName, name) || Contains(localRenames, childName) || Contains(renames, childName))
        {
            found = child;
            return true;
        }
        if (childEnd != kUnknownEnd)
            position = childEnd;
        else if (!SkipNodeData(child, position, ConvertEndianess()))
            return false;
    }
    return false;
}

uint64_t SafeReader::KnownEnd(const FieldEntry& field)
{
    const TypeTreeNode& node = field.node.GetNode();
    if (field.end != kUnknownEnd)
        return field.end;
    if (HasFixedByteSize(node) && (node.m_MetaFlag & kMetaAnyChildAligned) == 0)
        return AlignedEnd(node, field.dataPosition + uint64_t(node.m_ByteSize));
    // A structure ends where its last child does, once that child's end is
    // known.
    if (node.m_IsArray || field.scanChildEnd == kUnknownEnd || field.scanChild.IsNull() || !NextSibling(field.scanChild).IsNull())
        return kUnknownEnd;
    return AlignedEnd(node, field.scanChildEnd);
}

void SafeReader::PositionArrayElement(const TypeTreeIterator& element, uint64_t& position)
{
    ArrayRecord& record = m_Arrays.back();
    const int32_t wanted = record.elementIndex;
    const TypeTreeNode& node = element.GetNode();
    if (IsFixedWithoutAlignment(node))
        position += uint64_t(wanted) * uint64_t(node.m_ByteSize);
    else
    {
        // Reading in order steps over each stored element once.
        int32_t index = 0;
        if (record.cachedElementIndex != kNoCachedElement && wanted >= record.cachedElementIndex)
        {
            index = record.cachedElementIndex;
            position = uint64_t(record.cachedPosition);
        }
        for (; index < wanted; ++index)
            if (!SkipNodeData(element, position, ConvertEndianess()))
                break;
        record.cachedElementIndex = wanted;
        record.cachedPosition = int64_t(position);
    }
    ++record.elementIndex;
}

void SafeReader::EndField()
{
    const size_t depth = m_Fields.size();
    // Elements are positioned by their array record, not by scanning.
    if (depth >= 2 && !m_Fields[depth - 2].node.GetNode().m_IsArray)
        m_Fields[depth - 2].scanChildEnd = KnownEnd(m_Fields[depth - 1]);
    if (depth != 0)
        m_Fields.pop_back();
    m_DidReadLastProperty = true;
}

int SafeReader::BeginArrayField(const char* name, const char* typeName, int32_t& count)
{
    if (BeginField(name, typeName, nullptr, false) == kSafeReadAbsent)
        return kSafeReadAbsent;
    ConversionFunction conversion = nullptr;
    const int size = BeginField("size", "int", &conversion, false);
    if (size != kSafeReadAbsent)
    {
        if (size != kSafeReadTypeMismatch)
        {
            ReadCurrentValue(count);
            // Elements of one fixed size: the array's end follows from the
            // count just read, sparing a step back to it later.
            FieldEntry& array = m_Fields[m_Fields.size() - 2];
            const TypeTreeIterator element = NextSibling(m_Fields.back().node);
            uint64_t end = array.dataPosition;
            if (array.node.GetNode().m_IsArray && !element.IsNull() && IsFixedWithoutAlignment(element.GetNode())
                && SkipNodeData(array.node, end, ConvertEndianess()))
                array.end = end;
        }
        else if (conversion != nullptr)
            conversion(&count, *this);
        EndField();
    }
    m_Arrays.push_back(ArrayRecord{ 0, -1, kNoCachedElement });
    return kSafeReadFound;
}

void SafeReader::EndArrayField()
{
    if (!m_Arrays.empty())
        m_Arrays.pop_back();
    EndField();
}

bool SafeReader::CheckArrayCount(uint32_t count)
{
    const FieldEntry& array = m_Fields.back();
    const TypeTreeIterator size = FirstChild(array.node);
    const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : NextSibling(size);
    if (element.IsNull())
        return true;
    uint64_t position = array.dataPosition;
    return SkipNodeData(size, position, ConvertEndianess())
        && CheckSerializedCount(m_Cache, position, count, MinimumStoredByteSize(element));
}

void SafeReader::MoveToFixedSizeElement(int32_t index)
{
    FieldEntry& element = m_Fields.back();
    // The array's scan position is where its first element was found.
    const uint64_t first = m_Fields[m_Fields.size() - 2].scanPosition;
    element.dataPosition = first + uint64_t(index) * uint64_t(element.node.GetNode().m_ByteSize);
    element.scanPosition = element.dataPosition;
    element.scanChild = FirstChild(element.node);
    element.scanChildEnd = kUnknownEnd;
    m_Arrays.back().elementIndex = index + 1;
}

bool SafeReader::SkipNodeData(const TypeTreeIterator& node, uint64_t& position, bool swap)
{
    const TypeTreeNode& data = node.GetNode();
    if (HasFixedByteSize(data) && (data.m_MetaFlag & kMetaAnyChildAligned) == 0)
        position += uint64_t(data.m_ByteSize);
    else if (data.m_IsArray)
    {
        uint32_t count = 0;
        m_Cache.SetPosition(position);
        m_Cache.Read(&count, sizeof(count));
        if (swap)
            SwapEndianBytes(count);
        position += sizeof(count);
        const TypeTreeIterator size = FirstChild(node);
        const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : NextSibling(size);
        if (!element.IsNull())
        {
            if (!CheckSerializedCount(m_Cache, position, count, MinimumStoredByteSize(element)))
            {
                position = m_StartPosition + m_ByteSize;
                return false;
            }
            if (IsFixedWithoutAlignment(element.GetNode()))
                position += uint64_t(count) * uint64_t(element.GetNode().m_ByteSize);
            else
                for (uint32_t i = 0; i < count; ++i)
                    if (!SkipNodeData(element, position, swap))
                        return false;
        }
    }
    else
    {
        for (TypeTreeIterator child = FirstChild(node); !child.IsNull(); child = NextSibling(child))
            if (!SkipNodeData(child, position, swap))
                return false;
    }
    position = AlignedEnd(data, position);
    return true;
}

void SafeReader::SetVersion(int32_t version)
{
    if (!m_Fields.empty())
        m_Fields.back().expectedVersion = version;
}

bool SafeReader::IsCurrentVersion() const
{
    return !m_Fields.empty() && m_Fields.back().node.GetNode().m_Version == m_Fields.back().expectedVersion;
}

bool SafeReader::IsVersion(int32_t version) const
{
    return !m_Fields.empty() && m_Fields.back().node.GetNode().m_Version == version;
}

bool SafeReader::IsVersionSmallerOrEqual(int32_t version) const
{
    return !m_Fields.empty() && m_Fields.back().node.GetNode().m_Version <= version;
}

void SafeReader::SetCurrentTypeName(const char* typeName)
{
    if (!m_Fields.empty())
        m_Fields.back().typeName = typeName;
}

void SafeReader::TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t)
{
    int32_t count = 0;
    if (BeginArrayField(name, "TypelessData", count) == kSafeReadAbsent)
    {
        byteCount = 0;
        return;
    }
    byteCount = uint32_t(count);
    // The cursor stands right after the stored count.
    if (!CheckSerializedCount(m_Cache, byteCount, 1))
        byteCount = 0;
    EndArrayField();
}

void SafeReader::TransferTypelessBytes(uint32_t byteCount, void* buffer)
{
    if (byteCount != 0 && buffer != nullptr)
        m_Cache.Read(buffer, byteCount);
}

void SafeReader::TransferPPtr(int32_t& instanceID)
{
    int32_t fileID = 0;
    int64_t pathID = 0;
    Transfer(fileID, "m_FileID");
    Transfer(pathID, "m_PathID");
    instanceID = NeedsInstanceIDRemapping() ? TranslateFileIDAndPathIDToInstanceID(fileID, pathID) : fileID;
}
