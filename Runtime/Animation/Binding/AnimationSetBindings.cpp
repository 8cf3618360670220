/*
 * Merges the bindings of several animation clips into one shared slot layout and maps each clip's
 * curves onto it. Both Create overloads go through CreateWithTable to BuildSetBindings, which
 * collects the distinct bindings, decides which are constant, sorts them, numbers their slots and
 * fills the curve maps of each clip. This order matters: slot numbers follow the sorted entries,
 * and the maps and the value layout can be written once those numbers exist. Working data lives in
 * temporary memory, while the result comes from the caller's allocator and goes back to it through
 * Destroy.
 */
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipRootMotion.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Animation/Motus/Names/BindingNameTable.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassTable.h"

using namespace motus;

namespace
{
// The numeric order is used: BuildSetBindings sorts larger values first. Once an entry is
// kAnimated, GatherBindings never sets it back.
enum BindingConstancy : uint8_t
{
    kUnseen = 0,
    kConstant = 2,
    kAnimated = 3
};

// These numbers are also written as the m_Type of the shared value layout, so they can't be
// renumbered freely.
enum SlotKind : uint8_t
{
    kFloatSlot = 1,
    kDiscreteSlot = 3,
    kPositionSlot = 6,
    kRotationSlot = 7,
    kScaleSlot = 8,
    kNoSlot = 10
};

// The "GravityWeight" entry of the binding names.
const int32_t kGravityWeightName = 43;
// Must be a power of two, because bucket indices are made with a mask. It is also the first
// capacity of the entry block.
const uint32_t kMinimumBuckets = 32;

// One distinct binding of the set. GatherBindings settles constancy and constant; kind and slot
// keep their defaults until the entries have been sorted.
struct UniqueBinding
{
    GenericBinding binding;
    uint8_t kind = kNoSlot;
    int32_t slot = -1;
    uint8_t constancy = kUnseen;
    uint32_t valueCount = 0;
    // Raw 32-bit words, of which the first valueCount are used while the entry is kConstant.
    uint32_t constant[4] = {};
};

// Transform bindings may span several curves and may stay constant; other bindings take one curve
// and count as animated.
bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.typeID == TypeRecords::Transform.classID;
}

// Attribute 2 is the quaternion form and 4 the Euler form; FillClipEntry sends them to different
// maps.
bool IsRotation(uint32_t attribute)
{
    return attribute == 2 || attribute == 4;
}

// Rotations as quaternion and as Euler angles sort as one attribute.
uint32_t SortAttribute(uint32_t attribute)
{
    return attribute == 4 ? 2 : attribute;
}

// Mixes just path and attribute, so bindings that differ in class or script collide and are told
// apart by SameBinding. Both rotation forms use 0x20002, which is 2 * 65537; attribute 1 gives
// 0x10001.
uint32_t BindingHash(const GenericBinding& binding)
{
    return binding.path ^ (IsRotation(binding.attribute) ? 0x20002u : binding.attribute * 65537u);
}

// Stricter than BindingLess: the quaternion and Euler bindings of one path are different here, so
// they become two entries with a slot each.
bool SameBinding(const GenericBinding& a, const GenericBinding& b)
{
    return a.path == b.path && a.attribute == b.attribute && a.script == b.script && a.typeID == b.typeID && a.customType == b.customType &&
           a.isPPtrCurve == b.isPPtrCurve;
}

// The number of curves a binding takes, which is also its number of constant words. GatherBindings
// and FillClipEntry both step through a clip by it; if they disagreed, curve indices would drift
// apart.
uint32_t ValueCount(const GenericBinding& binding)
{
    return IsTransformBinding(binding) ? uint32_t(TransformBindingValueCount(binding.attribute)) : 1u;
}

// Transform bindings first, by attribute (rotations together) and path;
// the others by class, object-reference flag, custom type, path, script
// and attribute.
bool BindingLess(const GenericBinding& a, const GenericBinding& b)
{
    const bool ta = IsTransformBinding(a);
    const bool tb = IsTransformBinding(b);
    if (ta != tb)
        return ta;
    if (ta)
    {
        // Two rotations compare by path alone. The quaternion and Euler bindings of one path are
        // therefore equal, and the stable sort leaves them in the order in which they were first
        // seen.
        if (a.attribute == b.attribute || (IsRotation(a.attribute) && IsRotation(b.attribute)))
            return a.path < b.path;
        return SortAttribute(a.attribute) < SortAttribute(b.attribute);
    }
    if (a.typeID != b.typeID)
        return a.typeID < b.typeID;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return SortAttribute(a.attribute) < SortAttribute(b.attribute);
}

// The unique bindings: open addressing over a power-of-two table of at
// least 32 buckets with triangular probing, doubled while more than half
// full. Blocks live in "TempAlloc" for one build.
class UniqueBindingSet
{
public:
    // A failed allocation leaves a block null; IsValid then reports false and FindOrInsert returns
    // null.
    UniqueBindingSet() { Rehash(kMinimumBuckets); }
    ~UniqueBindingSet()
    {
        FreeWithLabel(m_Buckets, kMemTempAlloc);
        FreeWithLabel(m_Entries, kMemTempAlloc);
    }
    UniqueBindingSet(const UniqueBindingSet&) = delete;
    UniqueBindingSet& operator=(const UniqueBindingSet&) = delete;

    bool IsValid() const { return m_Buckets != nullptr && m_Entries != nullptr; }

    // The entry of binding, inserted when new; null when memory runs out.
    UniqueBinding* FindOrInsert(const GenericBinding& binding)
    {
        if (!IsValid())
            return nullptr;
        if (int32_t index = Find(binding); index >= 0)
            return &m_Entries[index];
        // Counts the entry about to be added, so the table stays at most half full and a probe
        // always meets an empty bucket. With 32 buckets the 17th entry gives 34 > 32 and doubles
        // the table to 64.
        if ((m_Count + 1) * 2 > m_BucketCount && !Rehash(m_BucketCount * 2))
            return nullptr;
        // Growing moves the entries, so a pointer returned earlier holds only until the next
        // insertion.
        if (m_Count == m_EntryCapacity && !GrowEntries())
            return nullptr;
        UniqueBinding* entry = new (&m_Entries[m_Count]) UniqueBinding();
        entry->binding = binding;
        entry->valueCount = ValueCount(binding);
        // Place hashes the stored binding, so the entry must be filled in before this call.
        Place(m_Count++);
        return entry;
    }

    // Sorts the entries and finds them again.
    template<class Less>
    void Sort(Less&& less)
    {
        // Buckets hold entry indices, which sorting makes stale; all buckets are emptied and
        // refilled so that FindOrInsert still works afterwards.
        std::stable_sort(m_Entries, m_Entries + m_Count, less);
        std::fill_n(m_Buckets, m_BucketCount, -1);
        for (uint32_t i = 0; i < m_Count; ++i)
            Place(i);
    }

    UniqueBinding* begin() { return m_Entries; }
    UniqueBinding* end() { return m_Entries + m_Count; }
    uint32_t size() const { return m_Count; }

private:
    int32_t Find(const GenericBinding& binding) const
    {
        const uint32_t mask = m_BucketCount - 1;
        uint32_t bucket = BindingHash(binding) & mask;
        // The step grows by one each time: from bucket 5 the probe goes to 6, 8 and 11. Over a
        // power-of-two table this reaches every bucket.
        for (uint32_t step = 1; m_Buckets[bucket] >= 0; ++step)
        {
            if (SameBinding(m_Entries[m_Buckets[bucket]].binding, binding))
                return m_Buckets[bucket];
            bucket = (bucket + step) & mask;
        }
        return -1;
    }
    // Takes the first empty bucket without looking for an equal entry, so callers must place an
    // index just once after the buckets were cleared.
    void Place(uint32_t entry)
    {
        const uint32_t mask = m_BucketCount - 1;
        uint32_t bucket = BindingHash(m_Entries[entry].binding) & mask;
        for (uint32_t step = 1; m_Buckets[bucket] >= 0; ++step)
            bucket = (bucket + step) & mask;
        m_Buckets[bucket] = int32_t(entry);
    }
    // Allocates the new table before freeing the old one, so a failure leaves the existing table
    // intact. The bucket count must be a power of two.
    bool Rehash(uint32_t bucketCount)
    {
        int32_t* buckets = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * bucketCount, alignof(int32_t), kMemTempAlloc, kAllocateOptionMayFail));
        if (buckets == nullptr)
            return false;
        std::fill_n(buckets, bucketCount, -1);
        FreeWithLabel(m_Buckets, kMemTempAlloc);
        m_Buckets = buckets;
        m_BucketCount = bucketCount;
        for (uint32_t i = 0; i < m_Count; ++i)
            Place(i);
        // Only the constructor's call arrives here without an entry block; later calls keep the
        // one they have.
        return m_Entries != nullptr || GrowEntries();
    }
    // Entries are moved as raw bytes and no destructor runs for the old ones, so UniqueBinding
    // must remain a type that can be moved this way.
    bool GrowEntries()
    {
        const uint32_t capacity = m_EntryCapacity == 0 ? kMinimumBuckets : m_EntryCapacity * 2;
        void* entries = MallocWithLabel(sizeof(UniqueBinding) * capacity, alignof(UniqueBinding), kMemTempAlloc, kAllocateOptionMayFail);
        if (entries == nullptr)
            return false;
        if (m_Count != 0)
            memcpy(entries, m_Entries, sizeof(UniqueBinding) * m_Count);
        FreeWithLabel(m_Entries, kMemTempAlloc);
        m_Entries = static_cast<UniqueBinding*>(entries);
        m_EntryCapacity = capacity;
        return true;
    }

    // Index into m_Entries, or -1 for an empty bucket.
    int32_t* m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    UniqueBinding* m_Entries = nullptr;
    uint32_t m_EntryCapacity = 0;
    uint32_t m_Count = 0;
};

// A clip that takes part: its constant and its bindings.
struct TakingPart
{
    AnimationClip* clip = nullptr;
    // Stays null for a clip that takes no part; the gathering and map-filling loops skip it by
    // this.
    const ClipMuscleConstant* constant = nullptr;
};

// Streamed and dense curves come before the constant ones in a clip's numbering, so a curve index
// minus this sum is its place in the constant data.
uint32_t AnimatedCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

// Constancy of every binding over the clips, in clip and binding order.
bool GatherBindings(const TakingPart* clips, uint32_t count, UniqueBindingSet& set)
{
    for (uint32_t c = 0; c < count; ++c)
    {
        if (clips[c].constant == nullptr)
            continue;
        const Clip& curves = *clips[c].constant->m_Clip;
        const uint32_t animated = AnimatedCurveCount(curves);
        uint32_t curve = 0;
        for (const GenericBinding& binding : clips[c].clip->m_ClipBindingConstant.genericBindings)
        {
            UniqueBinding* entry = set.FindOrInsert(binding);
            if (entry == nullptr)
                return false;
            const uint32_t t = ValueCount(binding);
            // A binding other than a transform is animated even if its curve is constant, so
            // constant values are kept for transforms alone.
            if (curve < animated || !IsTransformBinding(binding))
                entry->constancy = kAnimated;
            else if (entry->constancy != kAnimated)
            {
                uint32_t value[4] = {};
                const uint32_t at = curve - animated;
                // In a clip without animated curves, a scale at curve 1 needs words 1 to 3, hence
                // a dataSize of at least 4. When the data is too short, the zeros set above are
                // used as the value.
                if (at + t <= curves.m_ConstantClip.dataSize && !curves.m_ConstantClip.data.IsNull())
                    memcpy(value, curves.m_ConstantClip.data.Get() + at, sizeof(uint32_t) * t);
                // The first clip with the binding sets the reference value, and any later
                // difference in bits makes the entry animated. A clip that lacks the binding
                // changes nothing.
                if (entry->constancy == kUnseen)
                {
                    memcpy(entry->constant, value, sizeof(value));
                    entry->constancy = kConstant;
                }
                else if (memcmp(entry->constant, value, sizeof(uint32_t) * t) != 0)
                    entry->constancy = kAnimated;
            }
            curve += t;
        }
    }
    return true;
}

// The transform test comes first, so the object-reference flag and custom type matter only for
// other classes.
uint8_t ClassifyBinding(const GenericBinding& binding)
{
    if (IsTransformBinding(binding))
    {
        switch (binding.attribute)
        {
            case 1:
                return kPositionSlot;
            case 3:
                return kScaleSlot;
            case 2:
            case 4:
                return kRotationSlot;
            default:
                return kNoSlot;
        }
    }
    if (binding.isPPtrCurve)
        return kDiscreteSlot;
    // These bindings get no slot and no place in the float list, but their curve is still counted
    // when a clip is walked.
    if (binding.typeID == TypeRecords::Animator.classID && binding.customType == 8)
        return kNoSlot;
    return kFloatSlot;
}

// While slots are handed out, the count of a kind is also its next free slot; afterwards it is the
// length of that kind's maps.
struct SlotCounts
{
    int32_t floats = 0;
    int32_t discretes = 0;
    int32_t positions = 0;
    int32_t rotations = 0;
    int32_t scales = 0;

    int32_t* Of(uint8_t kind)
    {
        switch (kind)
        {
            case kFloatSlot:
                return &floats;
            case kDiscreteSlot:
                return &discretes;
            case kPositionSlot:
                return &positions;
            case kRotationSlot:
                return &rotations;
            case kScaleSlot:
                return &scales;
            default:
                return nullptr;
        }
    }
};

// Null means either an empty source or a failed allocation; the count stored beside the pointer
// tells them apart.
template<class T>
T* CopyToAllocator(const T* source, uint32_t count, memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    if (copy != nullptr)
        std::uninitialized_copy_n(source, count, copy);
    return copy;
}

// Each slot starts at -1, so slots that the clip never writes read as a missing binding.
int16_t* NewMap(memory::Allocator& allocator, int32_t slots)
{
    if (slots <= 0)
        return nullptr;
    int16_t* map = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * size_t(slots), alignof(int16_t)));
    if (map != nullptr)
        std::fill_n(map, slots, int16_t(-1));
    return map;
}

// The clip's seven maps and its curve count to evaluate.
void FillClipEntry(const TakingPart& part, UniqueBindingSet& set, const SlotCounts& counts, ClipSetEntry& entry, memory::Allocator& allocator)
{
    // The order must follow AnimationSetMap. Rotations appear three times because the quaternion,
    // Euler and Euler order maps are all indexed by rotation slot.
    const int32_t slots[kClipSetEntryArrayCount] = { counts.positions, counts.rotations, counts.rotations, counts.rotations, counts.scales,
        counts.floats, counts.discretes };
    for (int32_t m = 0; m < kClipSetEntryArrayCount; ++m)
        entry.m_Arrays[m] = NewMap(allocator, slots[m]);
    int16_t* const* maps = reinterpret_cast<int16_t* const*>(entry.m_Arrays);
    uint32_t curve = 0;
    uint32_t animatedEnd = 0;
    bool reported = false;
    for (const GenericBinding& binding : part.clip->m_ClipBindingConstant.genericBindings)
    {
        // GatherBindings has already inserted each of these bindings, so this is a plain lookup
        // and the set doesn't grow.
        const UniqueBinding* unique = set.FindOrInsert(binding);
        // Map values are int16_t, so a binding that starts beyond curve 32767 can't be stored; its
        // slot keeps -1 and the clip is reported once.
        if (unique != nullptr && unique->slot >= 0 && curve <= uint32_t(INT16_MAX))
        {
            int32_t map = -1;
            switch (unique->kind)
            {
                case kPositionSlot: map = kSetPositionMap; break;
                case kScaleSlot: map = kSetScaleMap; break;
                case kFloatSlot: map = kSetFloatMap; break;
                case kDiscreteSlot: map = kSetDiscreteMap; break;
                case kRotationSlot: map = binding.attribute == 2 ? kSetQuaternionMap : kSetEulerMap; break;
                default: break;
            }
            if (map >= 0 && maps[map] != nullptr)
                maps[map][unique->slot] = int16_t(curve);
            // A custom type of 14 is stored as order 4.
            if (map == kSetEulerMap && maps[kSetEulerOrderMap] != nullptr)
                maps[kSetEulerOrderMap][unique->slot] = int16_t(int32_t(binding.customType) - 10);
        }
        else if (curve > uint32_t(INT16_MAX) && !reported)
        {
            ErrorString(FormatString("Animation clip '%s' has more curves than an animation set can bind", part.clip->GetName()).c_str(),
                part.clip->GetInstanceID());
            reported = true;
        }
        curve += ValueCount(binding);
        // Constancy is that of the whole set, so a transform constant in this clip but animated
        // through another clip still extends the range to evaluate.
        if (unique != nullptr && unique->constancy == kAnimated)
            animatedEnd = curve;
    }
    int32_t largestIndex = -1;
    for (int32_t index : part.constant->m_IndexArray)
        largestIndex = std::max(largestIndex, index);
    // The count must also cover the highest curve named by the muscle index array. With animated
    // curves ending at 2 and a largest index of 6, the result is 7; it is never below 1.
    entry.m_Word = int32_t(std::max<uint32_t>(animatedEnd, uint32_t(std::max(largestIndex, 0) + 1)));
}

// Lists floats, then discretes, then transforms in sorted order. Floats and discretes are
// identified by attribute, transforms by path, and m_Index is the slot within the kind. Entries
// without a slot are left out of both the total and the list.
ValueArrayConstant* CreateSetValueConstant(UniqueBinding* entries, uint32_t count, const SlotCounts& counts, memory::Allocator& allocator)
{
    const uint32_t total = uint32_t(counts.floats + counts.discretes + counts.positions + counts.rotations + counts.scales);
    ValueArrayConstant* constant = CreateValueArrayConstant(kNoneType, total, allocator);
    if (constant == nullptr || total == 0)
        return constant;
    ValueConstant* values = constant->m_ValueArray.Get();
    uint32_t next = 0;
    for (uint8_t kind : { uint8_t(kFloatSlot), uint8_t(kDiscreteSlot) })
        for (uint32_t i = 0; i < count; ++i)
            if (entries[i].kind == kind)
                values[next++] = ValueConstant{ entries[i].binding.attribute, kind, uint32_t(entries[i].slot) };
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].kind == kPositionSlot || entries[i].kind == kRotationSlot || entries[i].kind == kScaleSlot)
            values[next++] = ValueConstant{ entries[i].binding.path, entries[i].kind, uint32_t(entries[i].slot) };
    return constant;
}

AnimationSetBindings* BuildSetBindings(TakingPart* clips, uint32_t clipCount, memory::Allocator& allocator)
{
    ClipSet* clipSet = CreateClipSet(clipCount, allocator);
    if (clipSet == nullptr)
        return nullptr;
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        // Stored before the check below, so a clip without muscle data still has its pointer in
        // the set while its entry gets no maps.
        clipSet->m_Entries[c].m_Clip = clips[c].clip;
        if (clips[c].clip == nullptr || !clips[c].clip->HasMuscleClip() || clips[c].clip->GetMuscleClip()->m_Clip.IsNull())
            continue;
        clips[c].constant = clips[c].clip->GetMuscleClip();
        if (HasRootCurves(*clips[c].constant) || HasMotionCurves(*clips[c].constant))
            clipSet->m_HasRootMotion = true;
    }

    UniqueBindingSet set;
    if (!GatherBindings(clips, clipCount, set))
    {
        DestroyClipSet(clipSet, allocator);
        return nullptr;
    }
    // Animated before constant, each in binding order.
    set.Sort([](const UniqueBinding& a, const UniqueBinding& b) {
        // The larger constancy goes first. As only transforms can be constant, the result is
        // animated transforms, then all other bindings, then constant transforms.
        if (a.constancy != b.constancy)
            return a.constancy > b.constancy;
        return BindingLess(a.binding, b.binding);
    });

    SlotCounts counts;
    dynamic_array<GenericBinding> floats(kMemTempAlloc), discretes(kMemTempAlloc);
    dynamic_array<TransformBindingKey> transforms(kMemTempAlloc);
    dynamic_array<uint32_t> constants(kMemTempAlloc);
    int32_t animatedTransforms = 0;
    for (UniqueBinding& entry : set)
    {
        entry.kind = ClassifyBinding(entry.binding);
        int32_t* slots = counts.Of(entry.kind);
        // Slots are numbered per kind in sorted order, so animated transforms get lower slots than
        // constant ones of the same kind.
        entry.slot = slots != nullptr ? (*slots)++ : -1;
        if (IsTransformBinding(entry.binding))
        {
            // A transform attribute without a slot is listed here too, so this list can be longer
            // than the three transform slot counts together.
            transforms.push_back(TransformBindingKey{ entry.binding.path, entry.binding.attribute });
            // Animated transforms were sorted to the front, so the last assignment leaves the
            // length of the leading animated run.
            if (entry.constancy == kAnimated)
                animatedTransforms = int32_t(transforms.size());
            else
                for (uint32_t v = 0; v < entry.valueCount; ++v)
                    constants.push_back(entry.constant[v]);
        }
        else if (entry.kind == kDiscreteSlot)
            discretes.push_back(entry.binding);
        else if (entry.kind == kFloatSlot)
            floats.push_back(entry.binding);
    }
    // Has to follow the loop above, since the map lengths are the final slot counts.
    for (uint32_t c = 0; c < clipCount; ++c)
        if (clips[c].constant != nullptr)
            FillClipEntry(clips[c], set, counts, clipSet->m_Entries[c], allocator);
    clipSet->m_ValueConstant = CreateSetValueConstant(set.begin(), set.size(), counts, allocator);
    clipSet->m_FirstWord = -1;
    const int32_t gravity = FindValueIndex(clipSet->m_ValueConstant, GetBindingNameID(kGravityWeightName));
    // A transform's ID in the layout is its path hash, so a match counts only when the value found
    // is a float.
    if (gravity >= 0 && clipSet->m_ValueConstant->m_ValueArray.Get()[gravity].m_Type == kFloatSlot)
        clipSet->m_FirstWord = int32_t(clipSet->m_ValueConstant->m_ValueArray.Get()[gravity].m_Index);

    AnimationSetBindings* bindings = NewRecord<AnimationSetBindings>(allocator, alignof(AnimationSetBindings));
    if (bindings == nullptr)
    {
        DestroyClipSet(clipSet, allocator);
        return nullptr;
    }
    // From here on the clip set belongs to the bindings and is released by Destroy.
    bindings->clipSet = clipSet;
    bindings->floatBindingCount = uint32_t(floats.size());
    bindings->floatBindings = CopyToAllocator(floats.data(), uint32_t(floats.size()), allocator);
    bindings->discreteBindingCount = uint32_t(discretes.size());
    bindings->discreteBindings = CopyToAllocator(discretes.data(), uint32_t(discretes.size()), allocator);
    bindings->animatedTransformCount = animatedTransforms;
    bindings->transformBindingCount = uint32_t(transforms.size());
    bindings->transformBindings = CopyToAllocator(transforms.data(), uint32_t(transforms.size()), allocator);
    bindings->constantValueCount = uint32_t(constants.size());
    bindings->constantValues = CopyToAllocator(constants.data(), uint32_t(constants.size()), allocator);
    return bindings;
}

// The per-clip table on the stack, or in "TempAlloc" beyond 1992 bytes.
template<class Resolve>
AnimationSetBindings* CreateWithTable(uint32_t clipCount, memory::Allocator& allocator, Resolve&& resolve)
{
    const size_t kStackBytes = 1992;
    TakingPart stack[kStackBytes / sizeof(TakingPart)];
    TakingPart* clips = stack;
    // With 8-byte pointers an element takes 16 bytes, so 124 clips (1984 bytes) fit on the stack
    // and 125 (2000 bytes) go to the heap.
    if (size_t(clipCount) * sizeof(TakingPart) > kStackBytes)
    {
        clips = static_cast<TakingPart*>(MallocWithLabel(sizeof(TakingPart) * clipCount, alignof(TakingPart), kMemTempAlloc, kAllocateOptionMayFail));
        if (clips == nullptr)
            return nullptr;
    }
    for (uint32_t c = 0; c < clipCount; ++c)
        clips[c] = TakingPart{ resolve(c), nullptr };
    AnimationSetBindings* bindings = BuildSetBindings(clips, clipCount, allocator);
    if (clips != stack)
        FreeWithLabel(clips, kMemTempAlloc);
    return bindings;
}
}

AnimationSetBindings* AnimationSetBindings::Create(AnimationClip* const* clips, uint32_t clipCount, memory::Allocator& allocator)
{
    return CreateWithTable(clipCount, allocator, [clips](uint32_t c) { return clips[c]; });
}

// Each reference is converted to a clip pointer once, while the table is filled; the later passes
// use that pointer.
AnimationSetBindings* AnimationSetBindings::Create(const PPtr<AnimationClip>* clips, uint32_t clipCount, memory::Allocator& allocator)
{
    return CreateWithTable(clipCount, allocator, [clips](uint32_t c) -> AnimationClip* { return clips[c]; });
}

// Needs the allocator that was given to Create. The record goes last because the pointers to
// release are read from it.
void AnimationSetBindings::Destroy(AnimationSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->floatBindings);
    allocator.Deallocate(bindings->discreteBindings);
    allocator.Deallocate(bindings->transformBindings);
    allocator.Deallocate(bindings->constantValues);
    DestroyClipSet(bindings->clipSet, allocator);
    DeleteRecord(bindings, allocator);
}

// The override is resolved once and that pointer is both tested and returned. The result is null
// when neither reference yields a clip.
AnimationClip* AnimationClipOverride::GetEffectiveClip() const
{
    AnimationClip* clip = overrideClip;
    return clip != nullptr ? clip : static_cast<AnimationClip*>(originalClip);
}
