#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include <climits>
#include <cstring>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

using namespace SafeReaderNodes;

namespace
{
    const int32_t kNoCachedElement = INT32_MAX;
    // A type asking for more fields than this of one node has the first of
    // them planned: a plan's memory stays bounded.
    const uint32_t kMaxPlanSteps = 64;
    // A reference's two words (texts of no common copy).
    const char kFileIDName[] = "m_FileID";
    const char kPathIDName[] = "m_PathID";

    bool Contains(const FieldRenameSet* names, const char* name)
    {
        return names != nullptr && names->find(name) != names->end();
    }

}

const char* SafeReader::CommonCopy(const char* text)
{
    for (const char* entry = kCommonStringTable; entry < kCommonStringTable + kCommonStringTableSize; entry += strlen(entry) + 1)
        if (strcmp(entry, text) == 0)
            return entry;
    return text;
}

SafeReader::OwnNames SafeReader::FindOwnNames()
{
    return OwnNames{ CommonCopy("Array"), CommonCopy("size"), CommonCopy("data"), CommonCopy(SerializeTraits<int32_t>::GetTypeString(nullptr)),
        CommonCopy(SerializeTraits<int64_t>::GetTypeString(nullptr)) };
}

// The tree walks every field lookup makes, from the tree's links; without
// memory for them, by depth as TypeTreeIterator's Children and Next do.
[[gnu::always_inline]] inline uint32_t SafeReader::FirstChild(uint32_t node) const
{
    if (m_Links != nullptr)
        return m_Links[node].firstChild;
    const uint32_t next = node + 1;
    return next < m_NodeCount && m_Nodes[next].m_Depth == m_Nodes[node].m_Depth + 1 ? next : kNoNode;
}

[[gnu::always_inline]] inline uint32_t SafeReader::NextSibling(uint32_t node) const
{
    if (m_Links != nullptr)
        return m_Links[node].nextSibling;
    const uint8_t depth = m_Nodes[node].m_Depth;
    for (uint32_t i = node + 1; i < m_NodeCount && m_Nodes[i].m_Depth >= depth; ++i)
        if (m_Nodes[i].m_Depth == depth)
            return i;
    return kNoNode;
}

// The fewest bytes a stored node's data takes: its byte size when fixed
// (padding only adds), an array's count, else the sum of its children.
uint64_t SafeReader::MinimumStoredByteSize(uint32_t node) const
{
    const TypeTreeNode& data = m_Nodes[node];
    if (HasFixedByteSize(data))
        return uint64_t(data.m_ByteSize);
    if (data.m_IsArray)
        return sizeof(int32_t);
    uint64_t total = 0;
    for (uint32_t child = FirstChild(node); child != kNoNode; child = NextSibling(child))
        total += MinimumStoredByteSize(child);
    return total;
}

// Fixed sizes, the common case, inline; the rest reads counts.
[[gnu::always_inline]] inline bool SafeReader::SkipNode(uint32_t node, uint64_t& position, bool swap)
{
    const TypeTreeNode& data = NodeAt(node);
    if (!HasOwnFixedSize(data))
        return SkipCompoundNode(node, position, swap);
    position = AlignedEnd(data, position + uint64_t(data.m_ByteSize));
    return true;
}

[[gnu::noinline]] void SafeReader::ReadBytesAt(uint64_t position, void* destination, uint64_t size)
{
    MoveCursorTo(position);
    m_Cache.Read(destination, size);
}

// Without a stored tree nothing is found: the state Init leaves for a null
// root.
SafeReader::SafeReader() : SafeReader(TypeTreeIterator(), 0, 0, kTransferNone, kMemSerialization) {}

SafeReader::SafeReader(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize, uint32_t flags, MemoryLabel label)
    : TransferBase(flags, label)
    , m_Recorded(kMemSerialization)
    , m_Fields(m_InlineFields)
    , m_FieldCount(0)
    , m_FieldCapacity(kInlineFieldDepth)
    , m_DeepFields(kMemSerialization)
    , m_Arrays(kMemSerialization)
    , m_DidReadLastProperty(false)
    , m_LocalRenames(nullptr)
{
    m_Arrays.assign_external(m_InlineArrays, m_InlineArrays + kInlineArrayDepth);
    m_Arrays.clear();
    Bind(storedRoot, start, byteSize);
}

[[gnu::always_inline]] inline void SafeReader::Bind(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize)
{
    m_Tree = storedRoot.GetTree();
    m_Nodes = m_Tree != nullptr ? m_Tree->m_Nodes.data() : nullptr;
    m_Strings = m_Tree != nullptr ? m_Tree->m_StringBuffer.data() : nullptr;
    m_StringsSize = m_Tree != nullptr ? m_Tree->m_StringBuffer.size() : 0;
    m_NodeCount = m_Tree != nullptr ? uint32_t(m_Tree->m_Nodes.size()) : 0;
    m_Plans = nullptr;
    m_Links = m_Tree != nullptr ? m_Tree->GetLinks(&m_Plans) : nullptr;
    m_RootNode = uint32_t(storedRoot.GetNodeIndex());
    m_StartPosition = start;
    m_ByteSize = byteSize;
}

CachedReader& SafeReader::Init(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t byteSize, uint32_t flags, MemoryLabel label)
{
    m_Flags = flags;
    m_MemoryLabel = label;
    Bind(storedRoot, start, byteSize);
    m_Recorded.clear();
    m_FieldCount = 0;
    m_Arrays.clear();
    m_DidReadLastProperty = false;
    return m_Cache;
}

// childEnd: where the first child's data ends, when known. The search is
// most of what opening a field costs, so it is inlined into both openers
// (and the search from the first child) rather than called.
[[gnu::always_inline]] inline bool SafeReader::ScanChildren(uint32_t child, uint64_t childEnd, uint64_t& position, const char* name,
    const FieldRenameSet* localRenames, const FieldRenameSet* renames, uint32_t& found)
{
    for (; child != kNoNode; child = NextSibling(child), childEnd = kUnknownEnd)
    {
        const char* childName = NameOf(child);
        if (SameText(childName, name) || Contains(localRenames, childName) || Contains(renames, childName))
        {
            found = child;
            return true;
        }
        if (childEnd != kUnknownEnd)
            position = childEnd;
        else if (!SkipNode(child, position, ConvertEndianess()))
            return false;
    }
    return false;
}

// The request after the field found last is most often its next stored
// sibling: the scan child is compared first as the search does, then that
// sibling, whose data starts where the scan child's is known to end. Only a
// field outside arrays, which position their elements themselves; any other
// case is left to the search, which answers the same for these two.
[[gnu::always_inline]] inline bool SafeReader::FindInOrder(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position)
{
    if (father.isArray)
        return false;
    child = father.scanChild;
    if (child == kNoNode)
        return false;
    if (SameText(NameOf(child), name))
    {
        position = father.scanPosition;
        father.scanChildEnd = kUnknownEnd;
        return true;
    }
    if (father.scanChildEnd == kUnknownEnd)
        return false;
    child = NextSibling(child);
    if (child == kNoNode || !SameText(NameOf(child), name))
        return false;
    position = father.scanChildEnd;
    father.scanChild = child;
    father.scanPosition = position;
    father.scanChildEnd = kUnknownEnd;
    return true;
}

// A type reads its fields the same way on each object: the plan its first
// read recorded names the child each lookup found. The name is still
// compared; any difference (a type asking for other fields on another
// object) leaves the request to the search.
[[gnu::always_inline]] inline bool SafeReader::FindPlanned(FieldEntry& father, const char* name, uint32_t nameSize, uint32_t& child, uint64_t& position)
{
    if (father.planStep >= father.plan->stepCount)
        return false;
    const TypeTreeReadStep& step = father.plan->Steps()[father.planStep++];
    child = step.child;
    if (child == kNoPlannedChild || !HasName(child, name, nameSize))
        return false;
    // Only forward from the field found last: the search would step back
    // to a field stored before it over every field after it, and a count
    // there that cannot fit is reported on the way.
    if (step.offset != kNoPlannedOffset && child >= father.scanChild)
        position = father.dataPosition + step.offset;
    else if (child == father.scanChild)
        position = father.scanPosition;
    else if (father.scanChildEnd != kUnknownEnd && child == NextSibling(father.scanChild))
        position = father.scanChildEnd;
    else
        return false;
    father.scanChild = child;
    father.scanPosition = position;
    father.scanChildEnd = kUnknownEnd;
    return true;
}

// The plan's answer stays inlined into each opener; the search, which a
// type's first read and any request off its plan take, is a call of its
// own, so that the openers' planned path keeps a small frame.
[[gnu::always_inline]] inline bool SafeReader::FindChild(const char* name, uint32_t nameSize, uint32_t& child, uint64_t& position)
{
    FieldEntry& father = Current();
    if (father.plan != nullptr && FindPlanned(father, name, nameSize, child, position))
        return true;
    return SearchChild(father, name, child, position);
}

// In order: on from the field found last; else from the first child. The
// lookup is recorded while the father records its plan.
[[gnu::noinline]] bool SafeReader::SearchChild(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position)
{
    const bool found = SearchFromLast(father, name, child, position);
    if (father.recordStart != kNotRecording)
        RecordStep(father, found, name, child);
    return found;
}

[[gnu::always_inline]] inline bool SafeReader::SearchFromLast(FieldEntry& father, const char* name, uint32_t& child, uint64_t& position)
{
    if (FindInOrder(father, name, child, position))
        return true;
    child = kNoNode;
    position = father.scanPosition;
    if (!ScanChildren(father.scanChild, father.scanChildEnd, position, name, nullptr, nullptr, child) && !FindChildAnywhere(name, child, position))
        return false;
    father.scanChild = child;
    father.scanPosition = position;
    father.scanChildEnd = kUnknownEnd;
    if (NodeAt(father.node).m_IsArray && !m_Arrays.empty() && child != FirstChild(father.node))
        PositionArrayElement(child, position);
    return true;
}

int SafeReader::BeginNamedField(const char* name, uint32_t nameSize, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch)
{
    if (conversion != nullptr)
        *conversion = nullptr;
    m_DidReadLastProperty = false;
    if (m_FieldCount == 0)
        return BeginRootField(name, nameSize, typeName);

    uint32_t child;
    uint64_t position;
    if (!FindChild(name, nameSize, child, position))
        return kSafeReadAbsent;
    return OpenChild(child, typeName, position, conversion, ignoreTypeMismatch);
}

[[gnu::always_inline]] inline int SafeReader::OpenChild(uint32_t child, const char* typeName, uint64_t position, ConversionFunction* conversion, bool ignoreTypeMismatch)
{
    PushField(child, typeName, position);
    const TypeTreeNode& node = NodeAt(child);
    if (ignoreTypeMismatch || SameText(TypeOf(child), typeName))
        return IsFixedWithoutAlignment(node) ? kSafeReadFixedSize : kSafeReadFound;
    if (conversion != nullptr)
        *conversion = FindTypeConversion(TypeOf(child), typeName);
    return kSafeReadTypeMismatch;
}

[[gnu::noinline]] int SafeReader::OpenChildApart(uint32_t child, const char* typeName, uint64_t position, ConversionFunction* conversion,
    bool ignoreTypeMismatch)
{
    return OpenChild(child, typeName, position, conversion, ignoreTypeMismatch);
}

int SafeReader::BeginValueField(const char* name, const char* typeName, ConversionFunction* conversion, bool ignoreTypeMismatch, uint32_t& child,
    uint64_t& position)
{
    *conversion = nullptr;
    m_DidReadLastProperty = false;
    if (!FindChild(name, kNameUnsized, child, position))
        return kSafeReadAbsent;
    if (!ignoreTypeMismatch && !SameText(TypeOf(child), typeName))
    {
        PushField(child, typeName, position);
        *conversion = FindTypeConversion(TypeOf(child), typeName);
        return kSafeReadTypeMismatch;
    }
    // Ended at once, as EndField ends a field with nothing read inside it.
    FieldEntry& father = Current();
    const TypeTreeNode& node = NodeAt(child);
    if (!father.isArray)
        father.scanChildEnd = FixedEnd(node, position);
    m_DidReadLastProperty = true;
    return IsFixedWithoutAlignment(node) ? kSafeReadFixedSize : kSafeReadFound;
}

// The root's type is not compared; a differing name is reported and the data
// read anyway. Without a stored tree no field is found. Inlined into
// BeginNamedField and BeginRoot, with which each object's read opens its
// root.
[[gnu::always_inline]] inline int SafeReader::BeginRootField(const char* name, uint32_t nameSize, const char* typeName)
{
    if (m_Tree == nullptr)
        return kSafeReadAbsent;
    if (!HasName(m_RootNode, name, nameSize))
        ErrorString("name != m_OldBaseType.Name()");
    PushField(m_RootNode, typeName, m_StartPosition);
    return kSafeReadFound;
}

int SafeReader::BeginRoot(const char* name, uint32_t nameSize, const char* typeName)
{
    m_DidReadLastProperty = false;
    return BeginRootField(name, nameSize, typeName);
}

// An entry is pushed for every field read.
[[gnu::always_inline]] inline void SafeReader::PushField(uint32_t node, const char* typeName, uint64_t position)
{
    if (m_FieldCount == m_FieldCapacity && !GrowFields())
        return;
    const uint32_t first = FirstChild(node);
    const bool isArray = NodeAt(node).m_IsArray != 0;
    FieldEntry& field = m_Fields[m_FieldCount++];
    field = FieldEntry{ node, first, typeName, position, position, kUnknownEnd, kUnknownEnd, 1, isArray, nullptr, 0, kNotRecording, typeName };
    // Arrays position their elements themselves; a node without children
    // has nothing to find.
    if (m_Plans != nullptr && first != kNoNode && !isArray)
        TakePlan(field);
}

[[gnu::always_inline]] inline void SafeReader::TakePlan(FieldEntry& field)
{
    const TypeTreeReadPlan* plan = __atomic_load_n(&m_Plans[field.node], __ATOMIC_ACQUIRE);
    if (plan == nullptr)
        field.recordStart = uint32_t(m_Recorded.size());
    else if (plan->requestedType == field.planType)
        field.plan = plan;
}

void SafeReader::RecordStep(const FieldEntry& father, bool found, const char* name, uint32_t child)
{
    if (m_Recorded.size() - father.recordStart >= kMaxPlanSteps)
        return;
    TypeTreeReadStep step = { kNoPlannedChild, kNoPlannedOffset };
    // Only a child of the very name asked is planned: a former name is
    // looked up under the type name, which may change while the field is
    // open. And only a name no sibling shares: the search finds such a child
    // from wherever it starts, while a name stored twice is found by where
    // the object's earlier requests left the search.
    if (found && SameText(NameOf(child), name) && HasUniqueName(father.node, child))
        step = TypeTreeReadStep{ child, PlannedOffset(father.node, child) };
    m_Recorded.push_back(step);
}

bool SafeReader::HasUniqueName(uint32_t father, uint32_t child) const
{
    for (uint32_t sibling = FirstChild(father); sibling != kNoNode; sibling = NextSibling(sibling))
        if (sibling != child && SameText(NameOf(sibling), NameOf(child)))
            return false;
    return true;
}

void SafeReader::PublishRecording(FieldEntry& field)
{
    const uint32_t start = field.recordStart;
    // A plan slot is taken once for the tree's life: a read that looked
    // nothing up leaves it for a later read that does.
    if (m_Recorded.size() > start)
        m_Tree->PublishReadPlan(field.node, field.planType, m_Recorded.data() + start, uint32_t(m_Recorded.size() - start));
    m_Recorded.resize_uninitialized(start);
    field.recordStart = kNotRecording;
}

uint64_t SafeReader::PlannedOffset(uint32_t father, uint32_t child) const
{
    uint64_t offset = 0;
    for (uint32_t sibling = FirstChild(father); sibling != child; sibling = NextSibling(sibling))
    {
        if (sibling == kNoNode)
            return kNoPlannedOffset;
        const TypeTreeNode& node = NodeAt(sibling);
        if (!HasOwnFixedSize(node) || (node.m_MetaFlag & kMetaAlignBytes) != 0)
            return kNoPlannedOffset;
        offset += uint64_t(node.m_ByteSize);
    }
    return offset;
}

bool SafeReader::GrowFields()
{
    // The deep stack keeps its entries as it grows; the inline ones are
    // copied over once.
    const size_t capacity = m_FieldCapacity * 2;
    m_DeepFields.resize_uninitialized(capacity, true);
    if (m_DeepFields.size() != capacity)
        return false;
    if (m_Fields == m_InlineFields)
        memcpy(m_DeepFields.data(), m_InlineFields, sizeof(m_InlineFields));
    m_Fields = m_DeepFields.data();
    m_FieldCapacity = capacity;
    return true;
}

// Out of order or renamed: from the first child, former names included.
bool SafeReader::FindChildAnywhere(const char* name, uint32_t& child, uint64_t& position)
{
    const FieldEntry& current = Current();
    const FieldRenameSet* renames = FindFieldRenames(GetFieldRenameTable(), current.typeName, name);
    const FieldRenameSet* localRenames = m_LocalRenames != nullptr ? FindFieldRenames(*m_LocalRenames, current.typeName, name) : nullptr;
    position = current.dataPosition;
    return ScanChildren(FirstChild(current.node), kUnknownEnd, position, name, localRenames, renames, child);
}

inline uint64_t SafeReader::KnownEnd(const FieldEntry& field) const
{
    const TypeTreeNode& node = NodeAt(field.node);
    if (field.end != kUnknownEnd)
        return field.end;
    if (HasOwnFixedSize(node))
        return FixedEnd(node, field.dataPosition);
    // A structure ends where its last child does, once that child's end is
    // known.
    if (node.m_IsArray || field.scanChildEnd == kUnknownEnd || field.scanChild == kNoNode || NextSibling(field.scanChild) != kNoNode)
        return kUnknownEnd;
    return AlignedEnd(node, field.scanChildEnd);
}

[[gnu::always_inline]] inline void SafeReader::PositionArrayElement(uint32_t element, uint64_t& position)
{
    ArrayRecord& record = m_Arrays.back();
    const int32_t wanted = record.elementIndex;
    const TypeTreeNode& node = NodeAt(element);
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
            if (!SkipNode(element, position, ConvertEndianess()))
                break;
        record.cachedElementIndex = wanted;
        record.cachedPosition = int64_t(position);
    }
    ++record.elementIndex;
}

void SafeReader::EndField()
{
    const size_t depth = m_FieldCount;
    if (depth != 0 && m_Fields[depth - 1].recordStart != kNotRecording)
        PublishRecording(m_Fields[depth - 1]);
    // Elements are positioned by their array record, not by scanning.
    if (depth >= 2 && !m_Fields[depth - 2].isArray)
        m_Fields[depth - 2].scanChildEnd = KnownEnd(m_Fields[depth - 1]);
    // EndRoot closes an unrecorded root with this step alone: a step that
    // must also close such a root goes into LeaveField.
    LeaveField(depth);
}

int SafeReader::BeginArrayField(const char* name, const char* typeName, int32_t& count)
{
    if (BeginField(name, typeName, nullptr, false) == kSafeReadAbsent)
        return kSafeReadAbsent;
    ReadArrayCount(count);
    return kSafeReadFound;
}

void SafeReader::ReadArrayCount(int32_t& count)
{
    ArrayRecord record = { 0, -1, kNoCachedElement, 0, kUnknownEnd };
    ConversionFunction conversion = nullptr;
    uint32_t sizeNode = Current().scanChild;
    uint64_t sizePosition = Current().dataPosition;
    const OwnNames& names = GetOwnNames();
    // The count is as a rule the stored array's first child, an int by
    // address: the search, starting there, would find it at once, so it is
    // read at the array's own data, leaving the open array as the search
    // does.
    int size;
    if (Current().isArray && sizeNode != kNoNode && TypeOf(sizeNode) == names.intType && SameText(NameOf(sizeNode), names.size))
    {
        m_DidReadLastProperty = true;
        size = kSafeReadFound;
    }
    else
        size = BeginValueField(names.size, names.intType, &conversion, false, sizeNode, sizePosition);
    if (size == kSafeReadTypeMismatch)
    {
        if (conversion != nullptr)
            conversion(&count, *this);
        EndField();
    }
    else if (size != kSafeReadAbsent)
    {
        ReadValueAt(sizePosition, count);
        // Elements of one fixed size: the array's end follows from the
        // count just read, sparing a step back to it later.
        FieldEntry& array = Current();
        const uint32_t element = NextSibling(sizeNode);
        const TypeTreeNode& arrayNode = NodeAt(array.node);
        if (arrayNode.m_IsArray && element != kNoNode && IsFixedWithoutAlignment(NodeAt(element)))
        {
            uint64_t end = array.dataPosition;
            bool skipped;
            // The count just read is the array's own when the "size" read
            // is its first child: it need not be read again.
            if (sizeNode == FirstChild(array.node) && !HasOwnFixedSize(arrayNode))
            {
                end += sizeof(uint32_t);
                const uint64_t elements = end;
                skipped = SkipElements(element, uint32_t(count), end, ConvertEndianess());
                if (skipped)
                {
                    record.checkedCount = uint32_t(count);
                    record.checkedAt = elements;
                }
                end = AlignedEnd(arrayNode, end);
            }
            else
                skipped = SkipNode(array.node, end, ConvertEndianess());
            if (skipped)
                array.end = end;
        }
    }
    m_Arrays.push_back(record);
}

int SafeReader::BeginScalarArrayField(const char* elementType, uint32_t elementSize, int32_t& count, uint64_t& elements)
{
    const OwnNames& names = GetOwnNames();
    if (m_FieldCount == 0)
        return BeginArrayField(names.array, names.array, count);
    m_DidReadLastProperty = false;
    uint32_t array;
    uint64_t position;
    if (!FindChild(names.array, kNameUnsized, array, position))
        return kSafeReadAbsent;
    if (Current().isArray || !IsScalarBlockArray(array, elementType, elementSize))
    {
        OpenChild(array, names.array, position, nullptr, false);
        ReadArrayCount(count);
        return kSafeReadFound;
    }
    Current().scanChildEnd = ReadScalarArrayCount(array, position, elementSize, count, elements);
    return kReadUnopened;
}

int SafeReader::BeginScalarContainer(const char* name, uint32_t nameSize, const char* typeName, const char* elementType, uint32_t elementSize,
    ConversionFunction* conversion, int32_t& count, uint64_t& elements)
{
    m_DidReadLastProperty = false;
    uint32_t child;
    uint64_t position;
    if (!FindChild(name, nameSize, child, position))
        return kSafeReadAbsent;
    if (ReadScalarContainerCount(child, position, elementType, elementSize, count, elements))
        return kReadUnopened;
    return OpenChildApart(child, typeName, position, conversion, true);
}

// What opening the array, reading and checking its count, finding its
// "data" and closing it again leave behind: the count read, checked once,
// and the array's end when the count fits.
[[gnu::always_inline]] inline uint64_t SafeReader::ReadScalarArrayCount(uint32_t array, uint64_t position, uint32_t elementSize, int32_t& count,
    uint64_t& elements)
{
    ReadValueAt(position, count);
    elements = position + sizeof(int32_t);
    m_DidReadLastProperty = true;
    if (!CheckSerializedCount(m_Cache, elements, uint32_t(count), elementSize))
        return kUnknownEnd;
    return AlignedEnd(NodeAt(array), elements + uint64_t(uint32_t(count)) * elementSize);
}

// The container's "Array" is its first child, which the search from there
// finds at the container's own data whether or not a plan names it; with no
// sibling after it, the container ends where the array does, as closing the
// opened container would tell its father. The tree's links say once per
// tree whether the container is stored so, and which its element is.
// Inlined into its one caller: as a call, its entry and exit cost about as
// much as its tests.
[[gnu::always_inline]] inline bool SafeReader::ReadScalarContainerCount(uint32_t container, uint64_t position, const char* elementType, uint32_t elementSize, int32_t& count,
    uint64_t& elements)
{
    if (m_Links == nullptr)
        return false;
    const uint32_t element = m_Links[container].scalarElement;
    if (element == kNoNode || TypeOf(element) != elementType || m_Nodes[element].m_ByteSize != int32_t(elementSize))
        return false;
    const uint32_t array = m_Links[container].firstChild;
    const uint64_t end = ReadScalarArrayCount(array, position, elementSize, count, elements);
    FieldEntry& father = Current();
    if (!father.isArray)
        father.scanChildEnd = end == kUnknownEnd ? kUnknownEnd : AlignedEnd(NodeAt(container), end);
    return true;
}

// The stored form of nearly every scalar array: a variable-size array whose first child is the int "size" of 4
// bytes without padding, then the "data" element of the requested type by
// address, of the requested width and without padding. The general path
// would find the count and the elements exactly there, and check the count
// once against that width.
[[gnu::always_inline]] inline bool SafeReader::IsScalarBlockArray(uint32_t array, const char* elementType, uint32_t elementSize) const
{
    const TypeTreeNode& node = NodeAt(array);
    if (!node.m_IsArray || HasOwnFixedSize(node))
        return false;
    const OwnNames& names = GetOwnNames();
    const uint32_t size = FirstChild(array);
    if (size == kNoNode || TypeOf(size) != names.intType || NodeAt(size).m_ByteSize != int32_t(sizeof(int32_t)) || !IsFixedWithoutAlignment(NodeAt(size)) ||
        !SameText(NameOf(size), names.size))
        return false;
    const uint32_t element = NextSibling(size);
    return element != kNoNode && TypeOf(element) == elementType && NodeAt(element).m_ByteSize == int32_t(elementSize) &&
        IsFixedWithoutAlignment(NodeAt(element)) && SameText(NameOf(element), names.data);
}

bool SafeReader::FindFixedScalarElements(const char* elementType, uint32_t& element, uint64_t& position)
{
    FieldEntry& array = Current();
    const uint32_t count = array.scanChild;
    if (!array.isArray || m_Arrays.empty() || m_Arrays.back().elementIndex != 0 || count == kNoNode || count != FirstChild(array.node))
        return false;
    const TypeTreeNode& countNode = NodeAt(count);
    const char* data = GetOwnNames().data;
    if (!HasOwnFixedSize(countNode) || SameText(NameOf(count), data))
        return false;
    element = NextSibling(count);
    if (element == kNoNode || TypeOf(element) != elementType || !IsFixedWithoutAlignment(NodeAt(element)) || !SameText(NameOf(element), data))
        return false;
    position = AlignedEnd(countNode, array.scanPosition + uint64_t(countNode.m_ByteSize));
    array.scanChild = element;
    array.scanPosition = position;
    array.scanChildEnd = kUnknownEnd;
    m_Arrays.back().elementIndex = 1;
    m_DidReadLastProperty = true;
    return true;
}

void SafeReader::EndArrayField()
{
    if (!m_Arrays.empty())
        m_Arrays.pop_back();
    EndField();
}

bool SafeReader::CheckArrayCount(uint32_t count)
{
    const FieldEntry& array = Current();
    const uint32_t size = FirstChild(array.node);
    const uint32_t element = size == kNoNode ? kNoNode : NextSibling(size);
    if (element == kNoNode)
        return true;
    uint64_t position = array.dataPosition;
    if (!SkipNode(size, position, ConvertEndianess()))
        return false;
    // The count the array's end was worked out with passed this very check,
    // and passes it again while the cursor has met no fault since.
    if (!m_Arrays.empty() && position == m_Arrays.back().checkedAt && count == m_Arrays.back().checkedCount && !m_Cache.IsOutOfBounds())
        return true;
    return CheckSerializedCount(m_Cache, position, count, MinimumStoredByteSize(element));
}

void SafeReader::MoveToFixedSizeElement(int32_t index)
{
    FieldEntry& element = Current();
    // The array's scan position is where its first element was found.
    const uint64_t first = m_Fields[m_FieldCount - 2].scanPosition;
    element.dataPosition = first + uint64_t(index) * uint64_t(NodeAt(element.node).m_ByteSize);
    element.scanPosition = element.dataPosition;
    element.scanChild = FirstChild(element.node);
    element.scanChildEnd = kUnknownEnd;
    m_Arrays.back().elementIndex = index + 1;
    // Each element is read as the first was: the steps recorded on it are
    // the plan the others follow.
    if (element.recordStart != kNotRecording && m_Recorded.size() > element.recordStart)
    {
        PublishRecording(element);
        TakePlan(element);
    }
    element.planStep = 0;
}

bool SafeReader::SkipNodeData(const TypeTreeIterator& node, uint64_t& position, bool swap)
{
    return SkipNode(uint32_t(node.GetNodeIndex()), position, swap);
}

bool SafeReader::SkipCompoundNode(uint32_t node, uint64_t& position, bool swap)
{
    const TypeTreeNode& data = NodeAt(node);
    if (data.m_IsArray)
    {
        uint32_t count = 0;
        MoveCursorTo(position);
        m_Cache.Read(&count, sizeof(count));
        if (swap)
            SwapEndianBytes(count);
        position += sizeof(count);
        if (!SkipArrayElements(node, count, position, swap))
            return false;
    }
    else
    {
        for (uint32_t child = FirstChild(node); child != kNoNode; child = NextSibling(child))
            if (!SkipNode(child, position, swap))
                return false;
    }
    position = AlignedEnd(data, position);
    return true;
}

bool SafeReader::SkipArrayElements(uint32_t array, uint32_t count, uint64_t& position, bool swap)
{
    const uint32_t size = FirstChild(array);
    const uint32_t element = size == kNoNode ? kNoNode : NextSibling(size);
    if (element == kNoNode)
        return true;
    return SkipElements(element, count, position, swap);
}

bool SafeReader::SkipElements(uint32_t element, uint32_t count, uint64_t& position, bool swap)
{
    const TypeTreeNode& data = NodeAt(element);
    // A fixed size is the fewest bytes too; only other elements sum their
    // children.
    const bool fixed = IsFixedWithoutAlignment(data);
    if (!CheckSerializedCount(m_Cache, position, count, fixed ? uint64_t(data.m_ByteSize) : MinimumStoredByteSize(element)))
    {
        position = m_StartPosition + m_ByteSize;
        return false;
    }
    if (fixed)
        position += uint64_t(count) * uint64_t(data.m_ByteSize);
    else
        for (uint32_t i = 0; i < count; ++i)
            if (!SkipNode(element, position, swap))
                return false;
    return true;
}

void SafeReader::SetVersion(int32_t version)
{
    if (m_FieldCount != 0)
        Current().expectedVersion = version;
}

bool SafeReader::IsCurrentVersion() const
{
    return m_FieldCount != 0 && NodeAt(Current().node).m_Version == Current().expectedVersion;
}

bool SafeReader::IsVersion(int32_t version) const
{
    return m_FieldCount != 0 && NodeAt(Current().node).m_Version == version;
}

bool SafeReader::IsVersionSmallerOrEqual(int32_t version) const
{
    return m_FieldCount != 0 && NodeAt(Current().node).m_Version <= version;
}

void SafeReader::SetCurrentTypeName(const char* typeName)
{
    if (m_FieldCount != 0)
        Current().typeName = typeName;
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
    const OwnNames& names = GetOwnNames();
    TransferWithTypeName(fileID, kFileIDName, names.intType);
    TransferWithTypeName(pathID, kPathIDName, names.int64Type);
    instanceID = ReferenceInstanceID(fileID, pathID);
}

[[gnu::always_inline]] inline int32_t SafeReader::ReferenceInstanceID(int32_t fileID, int64_t pathID) const
{
    return NeedsInstanceIDRemapping() ? TranslateFileIDAndPathIDToInstanceID(fileID, pathID) : fileID;
}

int SafeReader::BeginReferenceField(const char* name, uint32_t nameSize, const char* typeName, int32_t& instanceID)
{
    m_DidReadLastProperty = false;
    uint32_t child;
    uint64_t position;
    if (!FindChild(name, nameSize, child, position))
        return kSafeReadAbsent;
    int32_t fileID = 0;
    int64_t pathID = 0;
    if (ReadStoredReference(child, position, fileID, pathID))
    {
        instanceID = ReferenceInstanceID(fileID, pathID);
        return kReadUnopened;
    }
    return OpenChildApart(child, typeName, position, nullptr, true);
}

// The words are nearly always stored back to back within the block the
// reader stands in: one bounds test reads both, each copied straight from
// the block. Otherwise, or when that test fails, each is read on its own
// (which reports as before).
[[gnu::always_inline]] inline void SafeReader::ReadReferenceWords(uint64_t filePosition, uint64_t pathPosition, int32_t& fileID, int64_t& pathID)
{
    const bool backToBack = pathPosition == filePosition + sizeof(int32_t);
    const uint8_t* words = backToBack ? m_Cache.TakeAtInBlock(filePosition, sizeof(int32_t) + sizeof(int64_t)) : nullptr;
    if (words != nullptr)
    {
        memcpy(&fileID, words, sizeof(int32_t));
        memcpy(&pathID, words + sizeof(int32_t), sizeof(int64_t));
        if (ConvertEndianess())
        {
            SwapEndianBytes(fileID);
            SwapEndianBytes(pathID);
        }
        return;
    }
    ReadValueAt(filePosition, fileID);
    ReadValueAt(pathPosition, pathID);
}

// Opened, the reference's "m_FileID" is found first, at the reference's own
// data, and "m_PathID" right after it, where its size ends; both are read
// at their requested widths, which their types by address are. Inlined
// into its one caller: as a call, its entry and exit cost about as much as
// its tests.
[[gnu::always_inline]] inline bool SafeReader::ReadStoredReference(uint32_t reference, uint64_t position, int32_t& fileID, int64_t& pathID)
{
    if (m_Links == nullptr)
        return false;
    // The links mark the non-array node, the two words' types and the first
    // one's own size; the names are compared here.
    const uint32_t file = m_Links[reference].referenceFileID;
    if (file == kNoNode || !HasOwnName(file, kFileIDName))
        return false;
    const uint32_t path = m_Links[file].nextSibling;
    if (!HasOwnName(path, kPathIDName))
        return false;
    const TypeTreeNode& node = NodeAt(reference);
    const uint64_t pathPosition = FixedEnd(NodeAt(file), position);
    ReadReferenceWords(position, pathPosition, fileID, pathID);
    m_DidReadLastProperty = true;
    FieldEntry& father = Current();
    if (father.isArray)
        return true;
    if (HasOwnFixedSize(node))
        father.scanChildEnd = FixedEnd(node, position);
    else
    {
        const uint64_t pathEnd = FixedEnd(NodeAt(path), pathPosition);
        father.scanChildEnd = pathEnd == kUnknownEnd || NextSibling(path) != kNoNode ? kUnknownEnd : AlignedEnd(node, pathEnd);
    }
    return true;
}
