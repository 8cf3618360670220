/*
 * Builds a type tree by running an object's serialize function against a recorder instead of a
 * data stream. BeginField appends a node and makes it current, EndField closes it and steps back
 * to its father, so the nesting of the calls becomes depth in a flat node array. Sizes and the
 * any-child-aligned mark climb to the father as fields close, while other meta flags pass down as
 * fields open. The calls must therefore be paired, and Align must come right after the field it
 * marks.
 */
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRecord.h"

TypeTreeGenerator::TypeTreeGenerator(TypeTree& tree, uint32_t flags, const void* nativeBase, uint32_t nativeSize, const void* scriptBase, uint32_t scriptSize)
    : TransferBase(flags, tree.GetMemoryLabel())
    , m_Tree(tree)
    , m_Current(kNoNode)
    , m_LastClosed(kNoNode)
    , m_NativeBase(static_cast<const uint8_t*>(nativeBase))
    , m_NativeSize(nativeSize)
    , m_ScriptBase(static_cast<const uint8_t*>(scriptBase))
    , m_ScriptSize(scriptSize)
    , m_NodeIndex(0)
    , m_TypelessDataPending(false)
{
}

void TypeTreeGenerator::BeginField(const char* name, const char* typeName, const void* data, uint32_t metaFlags)
{
    // Without a current node the field is the root, node 0 of the fresh tree.
    const bool isRoot = m_Current == kNoNode;
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Depth = isRoot ? 0 : uint8_t(CurrentNode().m_Depth + 1);
    node.m_IsArray = 0;
    // The any-child-aligned mark is not inherited: it tells what lies below the father, and an
    // earlier sibling may already have set it.
    node.m_MetaFlag = isRoot ? metaFlags : (metaFlags | CurrentNode().m_MetaFlag) & ~uint32_t(kMetaAnyChildAligned);
    node.m_TypeNameOffset = m_Tree.InternString(typeName);
    node.m_FieldNameOffset = m_Tree.InternString(name);
    node.m_ByteSize = 0;
    // A field left out takes no number, so the next counted one continues the sequence; its
    // children inherit the flag and are left out with it.
    if ((node.m_MetaFlag & kMetaNotCountedInIndex) && (m_Flags & kTransferIgnoreNotCountedFieldsInIndex))
        node.m_Index = -1;
    else
        node.m_Index = m_NodeIndex++;

    const size_t position = isRoot ? 0 : m_Tree.m_Nodes.size();
    if (isRoot)
        m_Tree.m_Nodes[0] = node;
    else
        m_Tree.m_Nodes.push_back(node);
    RecordByteOffset(position, data);
    m_Current = position;
}

void TypeTreeGenerator::RecordByteOffset(size_t position, const void* data)
{
    const uint8_t* pointer = static_cast<const uint8_t*>(data);
    // A null native base turns recording off for script fields too.
    if (pointer == nullptr || m_NativeBase == nullptr)
        return;
    uint32_t offset;
    if (pointer >= m_NativeBase && pointer < m_NativeBase + m_NativeSize)
        offset = uint32_t(pointer - m_NativeBase);
    else if (m_ScriptBase != nullptr && pointer >= m_ScriptBase && pointer < m_ScriptBase + m_ScriptSize)
        offset = uint32_t(pointer - m_ScriptBase) | kScriptByteOffsetBit;
    else
        return;
    // Grows just far enough for this node and gives skipped nodes the no-offset value; nodes after
    // the last located field get no entry.
    m_Tree.m_ByteOffsets.resize_initialized(position + 1, kNoTypeTreeByteOffset);
    m_Tree.m_ByteOffsets[position] = offset;
}

void TypeTreeGenerator::EndField()
{
    if (m_Current == kNoNode)
        return;
    m_LastClosed = m_Current;
    const TypeTreeIterator father = TypeTreeIterator(&m_Tree, m_Current).Father();
    if (father.IsNull())
    {
        m_Current = kNoNode;
        return;
    }
    const TypeTreeNode child = CurrentNode();
    m_Current = father.GetNodeIndex();
    TypeTreeNode& node = CurrentNode();
    // -1 stands for a variable size and sticks: one such child makes its father variable, and so
    // on up to the root. Otherwise sizes add up without padding.
    if (child.m_ByteSize == -1 || node.m_ByteSize == -1)
        node.m_ByteSize = -1;
    else
        node.m_ByteSize += child.m_ByteSize;
    if (child.m_MetaFlag & kMetaAnyChildAligned)
        node.m_MetaFlag |= kMetaAnyChildAligned;
}

void TypeTreeGenerator::BeginArrayField(const char* name, const char* typeName, const void* count, uint32_t metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    CurrentNode().m_IsArray = 1;
    BeginField("size", "int", count, 0);
    CurrentNode().m_ByteSize = 4;
    EndField();
}

void TypeTreeGenerator::EndArrayField()
{
    CurrentNode().m_ByteSize = -1;
    EndField();
}

void TypeTreeGenerator::Align()
{
    // The field closed last is the current node's last child exactly when it
    // lies one level below it: children are appended and closed in order.
    if (m_Current == kNoNode || m_LastClosed == kNoNode || m_LastClosed <= m_Current
        || m_Tree.m_Nodes[m_LastClosed].m_Depth != CurrentNode().m_Depth + 1)
        return;
    // Set once the field and its children are closed, so the children do not inherit it.
    m_Tree.m_Nodes[m_LastClosed].m_MetaFlag |= kMetaAlignBytes;
    CurrentNode().m_MetaFlag |= kMetaAnyChildAligned;
}

void TypeTreeGenerator::TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags)
{
    BeginArrayField(name, "TypelessData", &byteCount, metaFlags);
    BeginField("data", "UInt8", nullptr, 0);
    CurrentNode().m_ByteSize = 1;
    EndField();
    m_TypelessDataPending = true;
    EndArrayField();
    // Runs after the array is closed, so the mark lands on the array node, not on its "data"
    // child.
    Align();
}

void TypeTreeGenerator::TransferTypelessBytes(uint32_t, const void*)
{
    m_TypelessDataPending = false;
}

// The enclosing field ends up with 4 + 8 = 12 bytes, the sum of these two nodes.
void TypeTreeGenerator::TransferPPtr(int32_t& instanceID)
{
    BeginField("m_FileID", "int", &instanceID, kMetaInternalField);
    CurrentNode().m_ByteSize = 4;
    EndField();
    BeginField("m_PathID", "SInt64", nullptr, kMetaInternalField);
    CurrentNode().m_ByteSize = 8;
    EndField();
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    // BeginField writes the root over node 0, which has to exist by then.
    tree.Reset();
    const TypeRecord* type = object.GetTypeRecord();
    // Size 0 leaves the native range empty: native fields get no offset, script fields still can.
    const uint32_t size = type != nullptr && type->size > 0 ? uint32_t(type->size) : 0;
    // A script behaviour's fields that live in its script object are
    // located from that object's start.
    const ScriptObject* script = nullptr;
    uint32_t scriptSize = 0;
    if (object.IsDerivedFrom(&TypeRecords::MonoBehaviour))
    {
        script = reinterpret_cast<const ScriptObject*>(object.GetScriptingObjectHandle().GetTarget());
        scriptSize = script != nullptr && script->GetClass() != nullptr ? uint32_t(script->GetClass()->instanceSize) : 0;
    }
    TypeTreeGenerator generator(tree, flags, &object, size, script, scriptSize);
    object.SerializeTypeTree(generator);
}
