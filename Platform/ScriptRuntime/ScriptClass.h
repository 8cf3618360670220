#pragma once
// What the runtime knows of a script class: identity, place in the hierarchy,
// instance layout and the reference map the collector follows.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class ScriptObject;
class ScriptClass;
struct ScriptClassMetadata;

enum ScriptClassFlags : uint32_t
{
    kScriptClassValueType = 1u << 0,
    kScriptClassInterface = 1u << 1,
    kScriptClassAbstract = 1u << 2,
    kScriptClassFinalizable = 1u << 3,
    // Opted out of trivial destruction: the sweep runs the destructor.
    kScriptClassHasDestructor = 1u << 4,
    kScriptClassArray = 1u << 5,
    kScriptClassString = 1u << 6,
    // An opaque block: every word of the body may be a reference.
    kScriptClassConservative = 1u << 7,
    kScriptClassPrimitive = 1u << 8,
    // An array class of System.Object elements: every live object is one.
    kScriptClassObjectElements = 1u << 9
};

struct ScriptInterfaceOffset
{
    const ScriptClass* interfaceClass;
    // Of the interface's sub-object from the object start; -1 in abstract
    // classes, whose concrete subclasses find it on a constructed object.
    int32_t offset;
    int32_t (*locate)(ScriptObject* object);
};

class ScriptClass
{
public:
    ScriptClass();

    const char* name;
    const char* nameSpace;
    const char* image;
    const ScriptClass* parent;
    uint32_t flags;
    // Value types count as boxed (sizeof + 16); strings and arrays give their
    // fixed part, the variable part follows from the length.
    int32_t instanceSize;
    // Arrays: the element class and bytes per element.
    const ScriptClass* elementClass;
    int32_t elementSize;
    // Interfaces of the class and its bases.
    dynamic_array<ScriptInterfaceOffset> interfaces;
    // Offsets of the Ref fields from the object start (value types: boxed).
    dynamic_array<int32_t> referenceOffsets;
    // Phase 1 (the C++ constructor) into zeroed memory; null when abstract.
    void (*construct)(void* memory);
    // The destructor of a class that opted out of trivial destruction.
    void (*destroy)(ScriptObject* object);
    // The null rule: a class with a hook counts objects for which it returns
    // false as null (wrappers whose native object is gone). Inherited.
    bool (*isAlive)(const ScriptObject* object);
    // Throws the object as a pointer to its own C++ class, so that a catch
    // of any of its bases matches (script exceptions); null for classes
    // without a C++ class of their own.
    void (*raise)(ScriptObject* object);
    // Names, members and kind, once the class is registered
    // (Metadata/ScriptMetadata.h); null before.
    ScriptClassMetadata* metadata = nullptr;

    bool HasFlag(ScriptClassFlags flag) const { return (flags & flag) != 0; }
    bool IsValueType() const { return HasFlag(kScriptClassValueType); }
    bool IsInterface() const { return HasFlag(kScriptClassInterface); }
    bool IsArray() const { return HasFlag(kScriptClassArray); }
    bool HasReferences() const { return !referenceOffsets.empty(); }

    // True when this class is other or derives from it; with interfaces also
    // when it implements other. Arrays of references are covariant.
    bool IsSubclassOf(const ScriptClass* other, bool withInterfaces = true) const
    {
        // Component queries and argument checks ask this for every candidate:
        // a class of a shallow hierarchy answers with one comparison against
        // its ancestor at other's depth, the rest walk the parents.
        if (other != nullptr && other->m_Depth < kAncestorDisplay && m_Depth < kAncestorDisplay && !other->IsInterface() && !IsArray())
            return m_Depth >= other->m_Depth && m_Ancestors[other->m_Depth] == other;
        return IsSubclassOfSlow(other, withInterfaces);
    }
    // -1 when the class does not implement the interface.
    int32_t FindInterfaceOffset(const ScriptClass* interfaceClass) const
    {
        for (const ScriptInterfaceOffset& entry : interfaces)
            if (entry.interfaceClass == interfaceClass)
                return entry.offset;
        return -1;
    }

    // The one-dimensional array class of this element class, made on first use.
    const ScriptClass* GetArrayClass() const;

private:
    friend ScriptClass* NewScriptClass(const char*, const char*, const char*, const ScriptClass*, uint32_t);
    friend class ScriptSubclassTest;

    bool IsSubclassOfSlow(const ScriptClass* other, bool withInterfaces) const;

    static constexpr uint32_t kAncestorDisplay = 8;
    // The number of parents above the class, set when it is made with its
    // parent; kAncestorDisplay or more (a deep hierarchy, or a class made
    // otherwise) leaves the display unused.
    uint32_t m_Depth = kAncestorDisplay;
    // The class's ancestors by depth, the root first and the class itself at
    // m_Depth.
    const ScriptClass* m_Ancestors[kAncestorDisplay] = {};
    mutable std::atomic<const ScriptClass*> m_ArrayClass;
};

// IsSubclassOf(other, false) asked of many classes against one other (a
// component search): what depends on other alone is worked out once, so a
// class of a shallow hierarchy answers with one load and one comparison.
class ScriptSubclassTest
{
public:
    explicit ScriptSubclassTest(const ScriptClass* other)
        : m_Other(other),
          m_Depth(other != nullptr && !other->IsInterface() && !other->IsArray() ? other->m_Depth : ScriptClass::kAncestorDisplay)
    {
    }

    bool Matches(const ScriptClass* klass) const
    {
        const int answer = DisplayAnswer(klass);
        return answer >= 0 ? answer == 1 : klass->IsSubclassOfSlow(m_Other, false);
    }

    // Whether the other class's depth is known to the display; when not,
    // DisplayAnswer always answers -1.
    bool UsesDisplay() const { return m_Depth < ScriptClass::kAncestorDisplay; }

    // Matches without the parent walk: 1 or 0, or -1 when only the walk
    // can answer. A loop that leaves for the walk on -1 calls nothing.
    int DisplayAnswer(const ScriptClass* klass) const
    {
        // The display holds exactly the class's ancestors at their depths (null
        // past its own), so a hit is an answer, and so is a miss when the
        // class has a display; other has no array covariance to follow.
        if (UsesDisplay())
        {
            if (klass->m_Ancestors[m_Depth] == m_Other)
                return 1;
            if (klass->m_Depth < ScriptClass::kAncestorDisplay)
                return 0;
        }
        return -1;
    }

private:
    const ScriptClass* m_Other;
    // other's depth when the display can answer for it, else kAncestorDisplay.
    uint32_t m_Depth;
};

// The offset of interface I's sub-object in objects of klass. Every "->" of
// a Ref to an interface asks it, most often of one class many times in a row
// (a loop stepping one enumerator), so the last answer is kept per interface:
// a repeat costs one load and compare in place of the interface's class
// look-up and the scan. The answer is one word, {class << 16 | offset}, so
// that no thread ever reads one class with another's offset; a class whose
// address or offset does not fit is never kept, and so never matched.
namespace ScriptInterfaceOffsets
{
    template<class I>
    inline constinit std::atomic<uint64_t> s_LastAnswer{ 0 };

    template<class I>
    __attribute__((noinline)) int32_t FindAndKeep(const ScriptClass* klass)
    {
        const int32_t offset = klass->FindInterfaceOffset(I::StaticClass());
        const uint64_t address = reinterpret_cast<uintptr_t>(klass);
        if (offset >= 0 && offset <= 0xFFFF && address >> 48 == 0)
            s_LastAnswer<I>.store(address << 16 | uint64_t(offset), std::memory_order_relaxed);
        return offset;
    }
}

template<class I>
int32_t InterfaceOffsetOf(const ScriptClass* klass)
{
    // A hit falls through: a loop over one class's objects (every step of a
    // coroutine) pays no taken branch for the look-up.
    const uint64_t last = ScriptInterfaceOffsets::s_LastAnswer<I>.load(std::memory_order_relaxed);
    if (__builtin_expect(last >> 16 == reinterpret_cast<uintptr_t>(klass), 1))
        return int32_t(last & 0xFFFF);
    return ScriptInterfaceOffsets::FindAndKeep<I>(klass);
}

// Classes are never freed: objects and statics keep pointers to them.
ScriptClass* NewScriptClass(const char* name, const char* nameSpace, const char* image, const ScriptClass* parent, uint32_t flags);
