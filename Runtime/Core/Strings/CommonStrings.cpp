/*
 * Holds the characters of the common-string table and the hash index that finds a text in it.
 * Build walks the table twice, first to size the buckets and then to fill them, and sets a global
 * pointer that Find reads and Cleanup clears. Find looks in the bucket Build chose for the same
 * hash, so both must use one hash function and one bucket count. The entries point into the table
 * and own no characters.
 */
#include "Runtime/Core/Strings/CommonStrings.h"
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

// Each name writes its own NUL; the implicit NUL closing the last literal is the empty string at
// offset 1057. Lengthening a name moves the offset of every name after it.
const char kCommonStringTable[] =
    "AABB\0" "AnimationClip\0" "AnimationCurve\0" "AnimationState\0" "Array\0" "Base\0" "BitField\0"
    "bitset\0" "bool\0" "char\0" "ColorRGBA\0" "Component\0" "data\0" "deque\0" "double\0" "dynamic_array\0"
    "FastPropertyName\0" "first\0" "float\0" "Font\0" "GameObject\0" "Generic Mono\0" "GradientNEW\0"
    "GUID\0" "GUIStyle\0" "int\0" "list\0" "long long\0" "map\0" "Matrix4x4f\0" "MdFour\0" "MonoBehaviour\0"
    "MonoScript\0" "m_ByteSize\0" "m_Curve\0" "m_EditorClassIdentifier\0" "m_EditorHideFlags\0" "m_Enabled\0"
    "m_ExtensionPtr\0" "m_GameObject\0" "m_Index\0" "m_IsArray\0" "m_IsStatic\0" "m_MetaFlag\0" "m_Name\0"
    "m_ObjectHideFlags\0" "m_PrefabInternal\0" "m_PrefabParentObject\0" "m_Script\0" "m_StaticEditorFlags\0"
    "m_Type\0" "m_Version\0" "Object\0" "pair\0" "PPtr<Component>\0" "PPtr<GameObject>\0" "PPtr<Material>\0"
    "PPtr<MonoBehaviour>\0" "PPtr<MonoScript>\0" "PPtr<Object>\0" "PPtr<Prefab>\0" "PPtr<Sprite>\0"
    "PPtr<TextAsset>\0" "PPtr<Texture>\0" "PPtr<Texture2D>\0" "PPtr<Transform>\0" "Prefab\0" "Quaternionf\0"
    "Rectf\0" "RectInt\0" "RectOffset\0" "second\0" "set\0" "short\0" "size\0" "SInt16\0" "SInt32\0"
    "SInt64\0" "SInt8\0" "staticvector\0" "string\0" "TextAsset\0" "TextMesh\0" "Texture\0" "Texture2D\0"
    "Transform\0" "TypelessData\0" "UInt16\0" "UInt32\0" "UInt64\0" "UInt8\0" "unsigned int\0"
    "unsigned long long\0" "unsigned short\0" "vector\0" "Vector2f\0" "Vector3f\0" "Vector4f\0"
    "m_ScriptingClassIdentifier\0" "Gradient\0" "Type*\0";
// Catches a change of the total length only: two names swapped would still pass.
static_assert(sizeof(kCommonStringTable) == kCommonStringTableSize, "the common-string table is part of the file format");

namespace
{
struct CommonStringEntry
{
    uint32_t hash;
    const char* text;
};

struct CommonStringBucket : dynamic_array<CommonStringEntry>
{
    CommonStringBucket() : dynamic_array<CommonStringEntry>(kMemString) {}
};

struct CommonStringBuckets
{
    CommonStringBucket buckets[CommonStringIndex::kBucketCount];
};

// Null means not built. No lock guards it, so Build and Cleanup must not run while another thread
// searches.
CommonStringBuckets* g_CommonStringBuckets = nullptr;

void BuildCommonStringIndex(void*) { CommonStringIndex::Build(); }
void CleanupCommonStringIndex(void*) { CommonStringIndex::Cleanup(); }

// Calls visit (text, hash) for every string of the table, the empty one last.
template<class Visit>
void ForEachCommonString(Visit visit)
{
    // The step passes the text and its NUL; from the empty string at 1057 it reaches 1058 and the
    // walk ends.
    for (const char* text = kCommonStringTable; text < kCommonStringTable + kCommonStringTableSize; text += strlen(text) + 1)
        visit(text, HashCommonStringText(text));
}
} // namespace

uint32_t HashCommonStringText(const char* text)
{
    uint32_t hash = 0x811C9DC5u;
    // Read as unsigned char so that bytes above 127 do not sign-extend into the XOR. For "a",
    // 0x811C9DC5 ^ 0x61 is 0x811C9DA4, and the multiplication, wrapping at 32 bits, gives
    // 0xE40C292C.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

void CommonStringIndex::Build()
{
    if (g_CommonStringBuckets != nullptr)
        return;
    CommonStringBuckets* index = NewWithLabel<CommonStringBuckets>(kMemString);
    if (index == nullptr)
        return;
    // Count first so that every bucket holds exactly its entries.
    size_t counts[kBucketCount] = {};
    ForEachCommonString([&](const char*, uint32_t hash) { ++counts[hash % kBucketCount]; });
    for (int i = 0; i < kBucketCount; ++i)
        index->buckets[i].reserve(counts[i]);
    ForEachCommonString([&](const char* text, uint32_t hash) { index->buckets[hash % kBucketCount].push_back(CommonStringEntry{hash, text}); });
    // Set only once the buckets are full, so Find never sees a half-filled index through it.
    g_CommonStringBuckets = index;
}

void CommonStringIndex::Cleanup()
{
    // Pointers that Find returned stay valid, since they point into the table and not into the
    // index.
    DeleteWithLabel(g_CommonStringBuckets, kMemString);
    g_CommonStringBuckets = nullptr;
}

const char* CommonStringIndex::Find(const char* text)
{
    if (text == nullptr || IsCommonStringPointer(text))
        return text;
    if (g_CommonStringBuckets == nullptr)
        return nullptr;
    const uint32_t hash = HashCommonStringText(text);
    for (const CommonStringEntry& entry : g_CommonStringBuckets->buckets[hash % kBucketCount])
    {
        // Different texts can share a hash, so strcmp decides; the hash test only spares needless
        // calls.
        if (entry.hash == hash && strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

void RegisterCommonStringIndex()
{
    AddInitAndCleanupCallbacks(&BuildCommonStringIndex, &CleanupCommonStringIndex, 0, nullptr);
}
