/*
 * Checks the maps between engine types and script classes, then the wrapper link built on them.
 * The map tests go both ways, from type to class and back, and make sure that an answer remembered
 * for a class is not served to other maps. The wrapper tests follow one object from its first
 * request to its destruction, and let two threads race to link the same object. Each test first
 * calls EnsureTestClassesRegistered, which does its work once.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Scripts/Engine/RectTransform.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Scripts/Engine/EngineObject.h"

namespace
{
    // A script asset class: its engine type is the native MonoBehaviour.
    class Settings : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(Settings, TarvoEngine::ScriptableObject, "Settings", "Tests", "BridgeMapTests.dll")
    };

    void EnsureTestClassesRegistered()
    {
        // A function-local static runs its initialiser once, even with several threads calling, so
        // the classes are not registered again by the next test.
        static const bool s_Built = [] {
            ScriptRegistration r("BridgeMapTests.dll");
            r.Class<Settings>("Tests", "Settings");
            BridgeTests::EnsureRegistered();
            return true;
        }();
        (void)s_Built;
    }

    const TypeRecord* TypeNamed(const char* name) { return GetTypeRegistry().FindTypeByName(name); }

    struct NativeClassCase
    {
        const char* type;
        const ScriptClass* (*klass)(); // null: none
        // Whether the reverse map leads from the class back to this same type.
        bool ownPair;
    };

    TEST(NativeTypeClassMaps, ClassesOfTypesAndTheReverseMap)
    {
        EnsureTestClassesRegistered();
        const NativeClassCase cases[] = {
            { "GameObject", &TarvoEngine::GameObject::StaticClass, true },
            { "Transform", &TarvoEngine::Transform::StaticClass, true },
            { "RectTransform", &TarvoEngine::RectTransform::StaticClass, true },
            { "Behaviour", &TarvoEngine::Behaviour::StaticClass, true },
            { "MonoBehaviour", &TarvoEngine::MonoBehaviour::StaticClass, true },
        };
        for (const NativeClassCase& c : cases)
        {
            const TypeRecord* type = TypeNamed(c.type);
            ASSERT_NE(nullptr, type) << c.type;
            EXPECT_EQ(c.klass(), Scripting::ScriptClassOfNativeType(type)) << c.type;
            // Compares two truth values, so a row with ownPair false would require the reverse map
            // to give something other than this type.
            EXPECT_EQ(c.ownPair, Scripting::FindNativeTypeForClass(c.klass()) == type) << c.type;
        }
        EXPECT_EQ(TypeNamed("bool"), Scripting::FindNativeTypeForClass(GetPrimitiveClass<bool>()));
        EXPECT_EQ(TypeNamed("int"), Scripting::FindNativeTypeForClass(GetPrimitiveClass<int32_t>()));
        EXPECT_EQ(TypeNamed("float"), Scripting::FindNativeTypeForClass(GetPrimitiveClass<float>()));
        EXPECT_EQ(nullptr, Scripting::FindNativeTypeForClass(Settings::StaticClass())) << "a script class of no engine type";
        EXPECT_EQ(nullptr, Scripting::FindNativeTypeForClass(nullptr));

        // Unlike the exact pair lookup above, which gives null for Settings, this lookup also
        // accepts a class whose engine type comes from a base class.
        EXPECT_EQ(TypeNamed("MonoBehaviour"), Scripting::NativeTypeOfScriptClass(Settings::StaticClass()));
        EXPECT_EQ(TypeNamed("GameObject"), Scripting::NativeTypeOfScriptClass(TarvoEngine::GameObject::StaticClass()));
        EXPECT_EQ(nullptr, Scripting::NativeTypeOfScriptClass(BridgeTests::Callee::StaticClass())) << "outside the Object hierarchy";
    }

    // Answers kept in class metadata name the build of the maps they came
    // from: other maps, or these maps built again, look the class up anew.
    TEST(NativeTypeClassMaps, KeptAnswersServeOnlyTheBuildThatKeptThem)
    {
        EnsureTestClassesRegistered();
        const ScriptClass* transformClass = TarvoEngine::Transform::StaticClass();
        NativeTypeClassMaps built;
        built.Build();
        // Never built before the loop, so it knows no class and any answer but null would have
        // come from the other maps.
        NativeTypeClassMaps empty;
        // The second round asks again after both maps have looked up the same class, when an
        // answer kept by one could reach the other.
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_EQ(TypeNamed("Transform"), built.TypeOfClass(transformClass)) << round;
            EXPECT_EQ(nullptr, empty.TypeOfClass(transformClass)) << "not the other maps' kept answer, round " << round;
        }
        EXPECT_EQ(nullptr, built.TypeOfClass(Settings::StaticClass()));
        // The same maps object answered null a moment ago; once built, it must drop that and find
        // the type.
        empty.Build();
        EXPECT_EQ(TypeNamed("Transform"), empty.TypeOfClass(transformClass)) << "built again";
        // The shared maps must still answer correctly after two other sets of maps have looked up
        // the class.
        EXPECT_EQ(TypeNamed("Transform"), Scripting::FindNativeTypeForClass(transformClass));
    }

    TEST(ScriptingWrappers, OneWrapperPerObjectUntilItIsDestroyed)
    {
        EnsureTestClassesRegistered();
        GameObject* gameObject = CreateGameObject("Wrapped", {});
        ASSERT_NE(nullptr, gameObject);
        ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapper(gameObject);
        ASSERT_NE(nullptr, wrapper);
        EXPECT_EQ(TarvoEngine::GameObject::StaticClass(), ToScriptObject(wrapper)->GetClass());
        // A repeated request, by pointer or by instance ID, must give the very same wrapper and
        // not a second one.
        EXPECT_EQ(wrapper, Scripting::GetScriptingWrapper(gameObject));
        EXPECT_EQ(wrapper, Scripting::GetScriptingWrapperForInstanceID(gameObject->GetInstanceID()));
        EXPECT_EQ(gameObject->GetInstanceID(), Scripting::GetInstanceIDFromObject(wrapper));
        EXPECT_EQ(nullptr, Scripting::GetScriptingWrapperForInstanceID(0));

        // Taken while the object lives. The reference still leads to the script object afterwards,
        // which is how the test can read nativePtr once the comparison with null has turned true.
        Ref<TarvoEngine::Object> ref = Ref<TarvoEngine::Object>::FromObject(ToScriptObject(wrapper));
        EXPECT_FALSE(ref == nullptr);
        DestroySingleObject(gameObject);
        EXPECT_TRUE(ref == nullptr) << "the null rule: the native object is gone";
        EXPECT_EQ(0, ref->nativePtr);
        EXPECT_EQ(0, Scripting::GetInstanceIDFromObject(wrapper));
    }

    TEST(ScriptingWrappers, TwoThreadsLinkingOneObjectEndWithOneWrapper)
    {
        EnsureTestClassesRegistered();
        GameObject* gameObject = CreateGameObject("Raced", {});
        ASSERT_NE(nullptr, gameObject);
        std::atomic<int> ready{ 0 };
        ScriptingObjectPtr linked[2] = {};
        auto link = [&](int index) {
            ScriptRuntime::AttachCurrentThread();
            ++ready;
            // Neither thread goes on until both are attached, which brings the two link calls as
            // close together as possible.
            while (ready.load() < 2)
                std::this_thread::yield();
            {
                // The inner block closes the access scope before the thread detaches.
                ScriptAccessScope scope;
                // Called directly, without the early handle check of GetScriptingWrapper, so each
                // thread allocates a wrapper and the choice falls to LinkWrapperToObject.
                linked[index] = Scripting::NewWrapperForObject(TarvoEngine::GameObject::StaticClass(), *gameObject);
            }
            ScriptRuntime::DetachCurrentThread();
        };
        std::thread first(link, 0);
        std::thread second(link, 1);
        first.join();
        second.join();
        ASSERT_NE(nullptr, linked[0]);
        EXPECT_EQ(linked[0], linked[1]);
        // The object's handle must hold the wrapper both threads were given.
        EXPECT_EQ(linked[0], Scripting::GetScriptingWrapper(gameObject));
        DestroySingleObject(gameObject);
    }
}
