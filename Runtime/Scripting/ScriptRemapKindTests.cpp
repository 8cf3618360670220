// Reference remapping of a behaviour's script fields: the serialization
// callbacks around the references, references in nested classes and their
// arrays, and what writing back changes.
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/ScriptTreeKindTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"

namespace
{
    using namespace ScriptTreeKindTests;
    typedef Ref<TarvoEngine::Object> ObjectRef;

    // Swaps the two objects' instance IDs and records every other ID it is
    // handed but 0.
    class RemapSwappingFunctor : public GenerateIDFunctor
    {
    public:
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override
        {
            if (instanceID != 0)
                seen.push_back(instanceID);
            return instanceID == first ? second : instanceID == second ? first : instanceID;
        }
        int32_t first = 0;
        int32_t second = 0;
        std::vector<int32_t> seen;
    };

    class ScriptRemapKind : public ScriptTreeKindFixture
    {
    protected:
        void SetUp() override
        {
            ScriptTreeKindFixture::SetUp();
            for (GameObject*& object : m_Objects)
            {
                object = CreateGameObject("Target", {});
                ASSERT_NE(nullptr, object);
            }
            m_Functor.first = m_Objects[0]->GetInstanceID();
            m_Functor.second = m_Objects[1]->GetInstanceID();
        }
        void TearDown() override
        {
            for (GameObject* object : m_Objects)
                if (object != nullptr)
                    DestroyGameObject(*object);
            ScriptTreeKindFixture::TearDown();
        }

        ObjectRef Wrapper(int index) { return ObjectRef::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(m_Objects[index]))); }

        void Remap(::MonoBehaviour& behaviour, bool writeBack, uint32_t flags = 0)
        {
            m_Functor.seen.clear();
            PPtrRemapper remapper(flags, writeBack);
            remapper.SetGenerateIDFunctor(&m_Functor);
            behaviour.SerializeRemapPPtrs(remapper);
        }

        GameObject* m_Objects[2] = { nullptr, nullptr };
        RemapSwappingFunctor m_Functor;
    };

    // OnBeforeSerialize stores the first object into the target: the
    // functor seeing it proves the callback ran before the references;
    // OnAfterDeserialize seeing the second proves it ran after them.
    TEST_F(ScriptRemapKind, CallbacksRunAroundTheReferencesAsTheWriteBackAsks)
    {
        struct Case { bool writeBack; uint32_t flags; int32_t before; int32_t after; bool targetSeen; int targetAfter; };
        const Case cases[] = {
            { false, 0, 1, 0, true, 0 },
            { true, 0, 1, 1, true, 1 },
            { false, kTransferSkipScriptSerializationCallbacks, 0, 0, false, -1 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "write back " << c.writeBack << ", flags " << c.flags);
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            sample->replacement = Wrapper(0);
            Remap(*behaviour, c.writeBack, c.flags);
            EXPECT_EQ(c.before, sample->before);
            EXPECT_EQ(c.after, sample->after);
            EXPECT_EQ(c.targetSeen ? std::vector<int32_t>{ m_Functor.first } : std::vector<int32_t>{}, m_Functor.seen);
            EXPECT_TRUE(sample->target == (c.targetAfter < 0 ? ObjectRef() : Wrapper(c.targetAfter)));
            if (c.after != 0)
            {
                EXPECT_TRUE(sample->targetOnAfter == Wrapper(1));
            }
        }
    }

    // References inside a nested class and inside the elements of a nested
    // array are handed over in field and index order; a null array of
    // references is walked as empty and becomes one only when written back.
    TEST_F(ScriptRemapKind, NestedReferencesAreRemappedInOrderAndWrittenBackOnlyWhenAsked)
    {
        for (bool writeBack : { false, true })
        {
            SCOPED_TRACE(testing::Message() << "write back " << writeBack);
            ::MonoBehaviour* behaviour = nullptr;
            Ref<Sample> sample = MakeScript<Sample>(behaviour);
            ASSERT_TRUE(sample != nullptr);
            sample->part = MakePart(1, "one");
            sample->part->owner = Wrapper(0);
            sample->parts = Array<Ref<Part>>::New(2);
            sample->parts->Set(0, MakePart(2, "two"));
            sample->parts->Get(0)->owner = Wrapper(1);
            sample->parts->Set(1, MakePart(3, "three"));
            sample->parts->Get(1)->owner = Wrapper(0);
            Remap(*behaviour, writeBack);
            EXPECT_EQ((std::vector<int32_t>{ m_Functor.first, m_Functor.second, m_Functor.first }), m_Functor.seen);
            const int swapped = writeBack ? 1 : 0;
            EXPECT_TRUE(sample->part->owner == Wrapper(swapped));
            EXPECT_TRUE(sample->parts->Get(0)->owner == Wrapper(1 - swapped));
            EXPECT_TRUE(sample->parts->Get(1)->owner == Wrapper(swapped));
            if (writeBack)
            {
                ASSERT_TRUE(sample->targets != nullptr);
                EXPECT_EQ(0, sample->targets->GetLength());
            }
            else
            {
                EXPECT_TRUE(sample->targets == nullptr);
            }
        }
    }
}
