#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"

namespace
{
struct SharedDataHolder
{
    SharedMaterialData* data = SharedMaterialData::Create();
    ~SharedDataHolder()
    {
        if (data != nullptr)
            data->Release(kMemMaterial);
    }
};

std::vector<ShaderTag> SharedDataTagKeys(const SharedMaterialData& data)
{
    std::vector<ShaderTag> keys;
    for (const MaterialTagPair& pair : data.m_Tags)
        keys.push_back(pair.key);
    return keys;
}
}

TEST(SharedMaterialData, DefaultsAndTheCloneKeepingEveryField)
{
    SharedDataHolder source;
    SharedMaterialData& data = *source.data;
    EXPECT_EQ(1, data.GetRefCount());
    EXPECT_EQ(nullptr, data.m_Shader);
    EXPECT_EQ(0, data.m_Properties.GetPropertyCount());
    EXPECT_EQ(kMemMaterial, data.m_Properties.GetMemoryLabel());
    EXPECT_TRUE(data.m_Keywords.IsEmpty());
    EXPECT_FALSE(data.ArePropertiesBuilt() || data.IsInstancingEnabled() || data.IsStateDirty());
    EXPECT_EQ(0, reinterpret_cast<uintptr_t>(source.data) % 16);

    const int32_t tint = Varnith::MakeFastPropertyName("_SmdTint");
    data.m_Properties.SetFloat(tint, 0.25f);
    data.m_Keywords.Enable(40);
    data.m_ShadowCasterHash = 7;
    data.m_StateKey = 9;
    data.m_OwnerInstanceID = 1234;
    data.m_DisabledPasses.push_back(3);
    *data.GetOrAddTag(5) = 11;
    data.Retain(); // a render node holds it too
    for (uint8_t flags = 0; flags < 8; ++flags)
    {
        SCOPED_TRACE(static_cast<int>(flags));
        data.SetFlag(SharedMaterialData::kPropertiesBuiltFlag, (flags & 1) != 0);
        data.SetFlag(SharedMaterialData::kInstancingEnabledFlag, (flags & 2) != 0);
        data.SetFlag(SharedMaterialData::kStateDirtyFlag, (flags & 4) != 0);
        SharedMaterialData* clone = SharedMaterialData::CreateClone(data);
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(1, clone->GetRefCount());
        EXPECT_EQ(2, data.GetRefCount());
        EXPECT_EQ((flags & 1) != 0, clone->ArePropertiesBuilt());
        EXPECT_EQ((flags & 2) != 0, clone->IsInstancingEnabled());
        EXPECT_EQ((flags & 4) != 0, clone->IsStateDirty());
        EXPECT_EQ(0.25f, clone->m_Properties.GetFloat(clone->m_Properties.FindProperty(tint, ShaderPropertySheet::kFloat)));
        EXPECT_EQ(1, clone->m_Properties.GetRefCount());
        EXPECT_TRUE(clone->m_Keywords == data.m_Keywords);
        EXPECT_EQ(7u, clone->m_ShadowCasterHash);
        EXPECT_EQ(9u, clone->m_StateKey);
        EXPECT_EQ(1234, clone->m_OwnerInstanceID);
        ASSERT_EQ(1u, clone->m_DisabledPasses.size());
        EXPECT_EQ(3, clone->m_DisabledPasses[0]);
        EXPECT_EQ(kMemMaterial, clone->m_DisabledPasses.get_memory_label());
        ASSERT_NE(nullptr, clone->FindTag(5));
        EXPECT_EQ(11, clone->FindTag(5)->value);
        clone->Release(kMemMaterial);
    }
    data.Release(kMemMaterial);
}

TEST(SharedMaterialData, ARecordIsClonedOnlyWhileSomeoneElseHoldsIt)
{
    SharedDataHolder material;
    SharedMaterialData* const original = material.data;
    const int32_t tint = Varnith::MakeFastPropertyName("_SmdCowTint");
    original->m_Properties.SetFloat(tint, 1.0f);

    // Nobody else holds it: changed in place.
    ASSERT_TRUE(SharedMaterialData::MakePrivate(material.data));
    EXPECT_EQ(original, material.data);

    // A render node holds it: the next change goes to a clone.
    original->Retain();
    SharedMaterialData* renderNode = original;
    ASSERT_TRUE(SharedMaterialData::MakePrivate(material.data));
    ASSERT_NE(original, material.data);
    EXPECT_EQ(1, material.data->GetRefCount());
    EXPECT_EQ(1, renderNode->GetRefCount());
    material.data->m_Properties.SetFloat(tint, 2.0f);
    const int32_t index = renderNode->m_Properties.FindProperty(tint, ShaderPropertySheet::kFloat);
    EXPECT_EQ(1.0f, renderNode->m_Properties.GetFloat(index));
    EXPECT_EQ(2.0f, material.data->m_Properties.GetFloat(index));
    renderNode->Release(kMemMaterial); // the last reference: destroys the old record
}

TEST(SharedMaterialData, TagMapStaysSortedAsSignedKeys)
{
    SharedDataHolder holder;
    SharedMaterialData& data = *holder.data;
    EXPECT_EQ(nullptr, data.FindTag(1));

    const ShaderTag inserted[] = { 20, -5, 7, 30, 0 };
    for (ShaderTag key : inserted)
    {
        ShaderTag* value = data.GetOrAddTag(key);
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(0, *value);
        *value = key + 100;
    }
    EXPECT_EQ((std::vector<ShaderTag> { -5, 0, 7, 20, 30 }), SharedDataTagKeys(data));

    // An existing key keeps its value and adds nothing.
    EXPECT_EQ(107, *data.GetOrAddTag(7));
    EXPECT_EQ(5u, data.m_Tags.size());

    const struct { ShaderTag key; bool found; } lookups[] = {
        { -5, true }, { 20, true }, { 30, true }, { -6, false }, { 8, false }, { 31, false }
    };
    for (const auto& lookup : lookups)
    {
        SCOPED_TRACE(lookup.key);
        const MaterialTagPair* pair = data.FindTag(lookup.key);
        EXPECT_EQ(lookup.found, pair != nullptr);
        if (pair != nullptr)
        {
            EXPECT_EQ(lookup.key + 100, pair->value);
        }
    }

    data.EraseTag(data.FindTag(0));
    EXPECT_EQ((std::vector<ShaderTag> { -5, 7, 20, 30 }), SharedDataTagKeys(data));
    EXPECT_EQ(120, data.FindTag(20)->value);
    data.EraseTag(data.FindTag(30));
    EXPECT_EQ((std::vector<ShaderTag> { -5, 7, 20 }), SharedDataTagKeys(data));
}
