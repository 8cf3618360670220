// Layer names to indices and masks, over the tag manager.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/LayerMaskBindings.h"
#include "Scripts/Engine/Math/LayerMask.h"

namespace
{
    constexpr int32_t kTagManagerSlot = 2;

    class LayerMaskBindings : public testing::Test
    {
    protected:
        LayerMaskBindings() : m_Tags(kTagManagerSlot, &TypeRecords::TagManager)
        {
            RegisterLayerMaskBindings();
            m_Tags->Reset();
            m_Tags->RegisterLayer(8, core::string("Player"));
            m_Tags->RegisterLayer(9, core::string("Enemy"));
        }

        static Ref<Array<Ref<String>>> Names(std::initializer_list<const char*> names)
        {
            Ref<Array<Ref<String>>> array = Array<Ref<String>>::New(static_cast<int32_t>(names.size()));
            int32_t i = 0;
            for (const char* name : names)
                array->Set(i++, String::NewFromUTF8(name));
            return array;
        }

        ScriptFrameScope m_Frame;
        ScopedGlobalManager<TagManager> m_Tags;
    };

    TEST_F(LayerMaskBindings, NameToLayerAnswersTheTagManagersIndexOrMinusOne)
    {
        const struct
        {
            const char* name;
            int32_t layer;
        } cases[] = {
            { "Default", 0 }, { "TransparentFX", 1 }, { "Ignore Raycast", 2 }, { "Water", 4 }, { "UI", 5 },
            { "Player", 8 }, { "Enemy", 9 }, { "player", -1 }, { "Nowhere", -1 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.layer, TarvoEngine::LayerMask::NameToLayer(String::NewFromUTF8(c.name))) << c.name;
    }

    TEST_F(LayerMaskBindings, GetMaskSetsTheBitOfEveryKnownName)
    {
        using TarvoEngine::LayerMask;
        EXPECT_EQ(768, LayerMask::GetMask(Names({ "Player", "Enemy" })));
        EXPECT_EQ(768 | 1, LayerMask::GetMask(Names({ "Enemy", "Nowhere", "Player", "Default" })));
        EXPECT_EQ(0, LayerMask::GetMask(Names({ "Nowhere" })));
        EXPECT_EQ(0, LayerMask::GetMask(Names({})));
        m_Tags->RegisterLayer(31, core::string("Top"));
        EXPECT_EQ(static_cast<int32_t>(0x80000000u), LayerMask::GetMask(Names({ "Top" })));
        EXPECT_EQ("System.ArgumentNullException: Value cannot be null.\nParameter name: layerNames", RaisedBy([] { LayerMask::GetMask(nullptr); }));
    }
}
