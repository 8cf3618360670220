#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include <algorithm>
#include <cstring>

SharedMaterialData::SharedMaterialData()
    : m_Shader(nullptr)
    , m_Properties(kMemMaterial)
    , m_ShadowCasterHash(0)
    , m_StateKey(0)
    , m_Flags(0)
    , m_OwnerInstanceID(0)
    , m_DisabledPasses(kMemMaterial)
    , m_Tags(kMemMaterial)
{
}

SharedMaterialData::SharedMaterialData(const SharedMaterialData& source)
    : ThreadSharedObject()
    , m_Shader(source.m_Shader)
    , m_Properties(kMemMaterial, source.m_Properties)
    , m_Keywords(source.m_Keywords)
    , m_ShadowCasterHash(source.m_ShadowCasterHash)
    , m_StateKey(source.m_StateKey)
    , m_Flags(source.m_Flags.load(std::memory_order_acquire))
    , m_OwnerInstanceID(source.m_OwnerInstanceID)
    , m_DisabledPasses(source.m_DisabledPasses)
    , m_Tags(source.m_Tags)
{
}

SharedMaterialData::~SharedMaterialData() = default;

SharedMaterialData* SharedMaterialData::Create()
{
    return new (kMemMaterial, 16, __FILE__, __LINE__) SharedMaterialData();
}

SharedMaterialData* SharedMaterialData::CreateClone(const SharedMaterialData& source)
{
    return new (kMemMaterial, 16, __FILE__, __LINE__) SharedMaterialData(source);
}

bool SharedMaterialData::MakePrivate(SharedMaterialData*& data)
{
    if (data->GetRefCount() == 1)
        return true;
    SharedMaterialData* clone = CreateClone(*data);
    if (clone == nullptr)
        return false;
    data->Release(kMemMaterial);
    data = clone;
    return true;
}

size_t SharedMaterialData::LowerBoundTag(ShaderTag key) const
{
    const MaterialTagPair* found = std::lower_bound(m_Tags.begin(), m_Tags.end(), key,
        [](const MaterialTagPair& pair, ShaderTag value) { return pair.key < value; });
    return static_cast<size_t>(found - m_Tags.begin());
}

MaterialTagPair* SharedMaterialData::FindTag(ShaderTag key)
{
    const size_t index = LowerBoundTag(key);
    return index < m_Tags.size() && m_Tags[index].key == key ? &m_Tags[index] : nullptr;
}

const MaterialTagPair* SharedMaterialData::FindTag(ShaderTag key) const
{
    return const_cast<SharedMaterialData*>(this)->FindTag(key);
}

void SharedMaterialData::EraseTag(MaterialTagPair* pair)
{
    const size_t index = static_cast<size_t>(pair - m_Tags.begin());
    if (index >= m_Tags.size())
        return;
    std::memmove(pair, pair + 1, (m_Tags.size() - index - 1) * sizeof(MaterialTagPair));
    m_Tags.pop_back();
}

ShaderTag* SharedMaterialData::GetOrAddTag(ShaderTag key)
{
    const size_t index = LowerBoundTag(key);
    if (index < m_Tags.size() && m_Tags[index].key == key)
        return &m_Tags[index].value;
    const size_t oldSize = m_Tags.size();
    m_Tags.push_back(MaterialTagPair { key, 0 });
    if (m_Tags.size() == oldSize)
        return nullptr;
    std::memmove(&m_Tags[index + 1], &m_Tags[index], (oldSize - index) * sizeof(MaterialTagPair));
    m_Tags[index] = MaterialTagPair { key, 0 };
    return &m_Tags[index].value;
}
