#pragma once
// The render-ready state of a material in its own reference-counted record:
// the property sheet built for the material's shader, the keywords, tags,
// disabled passes and the state hashes. The material holds one reference;
// renderers take more so a frame in flight keeps the record it started with.
// The material never writes a record anyone else holds: it clones it first
// (copy-on-write), with one exception, clearing the built flag before its
// own destruction. So the three flags share one atomic byte and change by
// atomic bit operations: clearing one never races with reading another.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

class Shader;

struct MaterialTagPair
{
    ShaderTag key;
    ShaderTag value;
};

class SharedMaterialData : public ThreadSharedObject
{
public:
    enum Flag : uint8_t
    {
        kPropertiesBuiltFlag = 1u << 0,
        kInstancingEnabledFlag = 1u << 1,
        kStateDirtyFlag = 1u << 2
    };

    typedef dynamic_array<MaterialTagPair> TagArray;

    SharedMaterialData();
    // The clone: every field copied, with a reference count of its own of 1.
    SharedMaterialData(const SharedMaterialData& source);
    ~SharedMaterialData() override;

    // A new record under the label Material, 16-byte aligned; null when
    // memory ran out. Holders release with Release(kMemMaterial).
    static SharedMaterialData* Create();
    static SharedMaterialData* CreateClone(const SharedMaterialData& source);
    // Makes the holder's record private before a change: a record anyone
    // else holds is cloned and the holder's reference moves to the clone; an
    // unshared one stays. False, keeping the shared record, when memory ran
    // out.
    static bool MakePrivate(SharedMaterialData*& data);

    bool GetFlag(Flag flag) const { return (m_Flags.load(std::memory_order_acquire) & flag) != 0; }
    void SetFlag(Flag flag, bool value)
    {
        if (value)
            m_Flags.fetch_or(flag, std::memory_order_acq_rel);
        else
            m_Flags.fetch_and(static_cast<uint8_t>(~flag), std::memory_order_acq_rel);
    }
    bool ArePropertiesBuilt() const { return GetFlag(kPropertiesBuiltFlag); }
    bool IsInstancingEnabled() const { return GetFlag(kInstancingEnabledFlag); }
    bool IsStateDirty() const { return GetFlag(kStateDirtyFlag); }

    // The pair of key, or null.
    MaterialTagPair* FindTag(ShaderTag key);
    const MaterialTagPair* FindTag(ShaderTag key) const;
    // Removes a pair of m_Tags; later pairs move down by one.
    void EraseTag(MaterialTagPair* pair);
    // The value of key's pair, inserting (key, 0) at its sorted place first
    // when absent. Null only when memory ran out.
    ShaderTag* GetOrAddTag(ShaderTag key);

    Shader* m_Shader;
    ShaderPropertySheet m_Properties;
    ShaderKeywordSet m_Keywords;
    uint32_t m_ShadowCasterHash;
    uint32_t m_StateKey;
    std::atomic<uint8_t> m_Flags;
    int32_t m_OwnerInstanceID;
    dynamic_array<ShaderTag> m_DisabledPasses;
    // Unique keys ascending as signed integers.
    TagArray m_Tags;

private:
    size_t LowerBoundTag(ShaderTag key) const;
};
