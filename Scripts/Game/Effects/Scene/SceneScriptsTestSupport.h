#pragma once
// The scene scripts' tests: the combat fixture with a level manager, the
// effects pool and path maps written as text (the sidekick fixture's), and
// the remove tag registered.
#include <string>
#include "Scripts/Game/Actors/SidekickTestSupport.h"

namespace SceneScriptsTests
{
    using namespace SidekickTests;

    class SceneScriptsTest : public SidekickTest
    {
    protected:
        static constexpr uint32_t kRemoveTag = TagManager::kFirstUserTag + 11;

        void SetUp() override
        {
            SidekickTest::SetUp();
            m_Tags->RegisterTag(kRemoveTag, GameTexts::kRemoveTag);
        }

        // The first live object of that name, or none.
        static Ref<TE::GameObject> FindNamed(const char* name)
        {
            for (Ref<TE::GameObject> object : TE::Object::FindObjectsOfType<TE::GameObject>())
                if (std::string(object->get_name()->ToUTF8().c_str()) == name)
                    return object;
            return Ref<TE::GameObject>();
        }

        // The live objects of that name.
        static int32_t CountNamed(const char* name)
        {
            int32_t count = 0;
            for (Ref<TE::GameObject> object : TE::Object::FindObjectsOfType<TE::GameObject>())
                count += std::string(object->get_name()->ToUTF8().c_str()) == name;
            return count;
        }
    };
}
