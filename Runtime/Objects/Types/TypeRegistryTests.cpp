// A private registry over private records: registration writes into the
// records it installs, so the engine's own records never take part here.
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Hooks here are plain functions without arguments, so what they record has to live outside
    // the fixture object. The vector outlasts a single test, so a test that reads it clears it
    // first.
    std::vector<int> s_HookCalls;

    // Each Tag makes a separate function with its own address, so the recorded numbers show which
    // class and which phase ran.
    template<int Tag>
    void RecordHookCall()
    {
        s_HookCalls.push_back(Tag);
    }

    // A member left null means the class does not supply that hook; a default Hooks() stands for a
    // class with none.
    struct Hooks
    {
        ClassHookFunction initialize = nullptr;
        ClassHookFunction postInitialize = nullptr;
        ClassHookFunction cleanup = nullptr;
    };

    class PrivateTypeRegistryTests : public ::testing::Test
    {
    protected:
        // m_Table() zeroes the table before the registry takes its reference. Members are
        // initialised in declaration order, so m_Table has to stay declared above m_Registry.
        PrivateTypeRegistryTests() : m_Table(), m_Registry(m_Table) {}

        // Only the address of base is stored at this point, so a class may be registered before
        // its base is. The destination records are the test's locals and are compared by address
        // afterwards.
        void Register(TypeRecord& destination, const char* name, int32_t classID, const TypeRecord* base,
            bool isAbstract = false, Hooks hooks = Hooks(), bool isExcluded = false)
        {
            TypeRegistration registration = {};
            // The initialisers are positional and must follow the field order of TypeRecord. The
            // type index starts out undefined because BuildTypeTable assigns it.
            registration.record = TypeRecord{ base, nullptr, name, "", classID, 8, kUndefinedRuntimeTypeIndex, 0, isAbstract, false, isExcluded };
            registration.destination = &destination;
            registration.initialize = hooks.initialize;
            registration.postInitialize = hooks.postInitialize;
            registration.cleanup = hooks.cleanup;
            m_Registry.RegisterType(registration);
        }

        RuntimeTypeTable m_Table;
        TypeRegistry m_Registry;
        // A possible root for the test's classes. It takes part only where a test registers it, so
        // each test decides when that happens.
        TypeRecord m_Object = MakeUnregisteredTypeRecord();
    };
}

// Siblings are compared as raw bytes: "Collider" comes before "Collider2D" as its prefix,
// "GUIElement" before "GUILayer" because E precedes L, and "Zebra" before "apple" because Z is 90
// and a is 97.
TEST_F(PrivateTypeRegistryTests, NumbersDepthFirstWithSiblingsInBytewiseNameOrder)
{
    TypeRecord behaviour = MakeUnregisteredTypeRecord(), animation = MakeUnregisteredTypeRecord(),
        collider = MakeUnregisteredTypeRecord(), collider2D = MakeUnregisteredTypeRecord(),
        guiElement = MakeUnregisteredTypeRecord(), guiLayer = MakeUnregisteredTypeRecord(),
        upper = MakeUnregisteredTypeRecord(), lower = MakeUnregisteredTypeRecord(), pseudo = MakeUnregisteredTypeRecord();
    // Scrambled on purpose: a child before its base, Object last.
    Register(animation, "Animation", 111, &behaviour);
    Register(guiLayer, "GUILayer", 92, &m_Object);
    Register(lower, "apple", 40, &m_Object);
    Register(collider2D, "Collider2D", 53, &m_Object);
    Register(upper, "Zebra", 41, &m_Object);
    Register(guiElement, "GUIElement", 133, &m_Object);
    // The pseudo type has no base, so it is a second root beside Object. It is numbered after
    // Object's whole subtree and is not counted among Object's descendants.
    m_Registry.RegisterPseudoType(100000, pseudo, "int", "");
    Register(collider, "Collider", 56, &m_Object);
    Register(behaviour, "Behaviour", 8, &m_Object, true);
    Register(m_Object, "Object", 0, nullptr, true);
    m_Registry.BuildTypeTable();

    // The descendant count includes the type itself, so a subtree fills the indices from index up
    // to, but not including, index + descendants. Behaviour at 1 with 2 covers itself and
    // Animation at 2; Object at 0 with 9 covers 0 to 8 and leaves "int" at 9.
    const struct { const TypeRecord* type; uint32_t index; uint32_t descendants; } expected[] = {
        { &m_Object, 0, 9 }, { &behaviour, 1, 2 }, { &animation, 2, 1 }, { &collider, 3, 1 }, { &collider2D, 4, 1 },
        { &guiElement, 5, 1 }, { &guiLayer, 6, 1 }, { &upper, 7, 1 }, { &lower, 8, 1 }, { &pseudo, 9, 1 },
    };
    ASSERT_EQ(10u, m_Table.count);
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.index, e.type->runtimeTypeIndex) << e.type->className;
        EXPECT_EQ(e.descendants, e.type->descendantCount) << e.type->className;
        EXPECT_EQ(e.type, m_Table.types[e.index]) << e.type->className;
    }

    dynamic_array<const TypeRecord*> concrete;
    m_Registry.FindAllDerivedTypes(&m_Object, concrete, true);
    // Object's range holds nine types, and dropping the abstract Object and Behaviour leaves
    // seven. Animation at index 2 comes first and "apple" at index 8 last.
    ASSERT_EQ(7u, concrete.size());
    EXPECT_EQ(&animation, concrete[0]);
    EXPECT_EQ(&lower, concrete[6]);
}

// The takeover concerns the ID alone: the displaced class loses its ID lookup and its place in the
// table but can still be found by name.
TEST_F(PrivateTypeRegistryTests, ASecondClassWithAClassIDIsReportedAndTakesTheIDOver)
{
    TypeRecord tagManager = MakeUnregisteredTypeRecord();
    TypeRecord other = MakeUnregisteredTypeRecord();
    Register(m_Object, "Object", 0, nullptr, true);
    Register(tagManager, "TagManager", 78, &m_Object);
    {
        // The capture is scoped to the second registration, the only one expected to log.
        LogCapture log;
        Register(other, "OtherManager", 78, &m_Object);
        log.ExpectMessage("ClassID 78 (OtherManager) conflicts with that of another class (TagManager). Please resolve the conflict.", kLogTypeError);
    }
    EXPECT_EQ(&other, m_Registry.FindTypeByClassID(78));
    EXPECT_EQ(&tagManager, m_Registry.FindTypeByName("TagManager"));
    EXPECT_EQ(&other, m_Registry.FindTypeByName("OtherManager"));
    EXPECT_EQ(78u, m_Registry.GetLargestClassID());

    m_Registry.BuildTypeTable();
    // Two, not three: Object and the class now holding ID 78. The displaced record is still in the
    // name map but is given no index.
    EXPECT_EQ(2u, m_Table.count);
    EXPECT_EQ(&other, m_Table.types[1]);
}

// Exclusion hides a class from both name lookups and from the numbering, while the lookup by class
// ID still returns it.
TEST_F(PrivateTypeRegistryTests, ExcludedRecordsAreNeitherNamedNorNumbered)
{
    TypeRecord hidden = MakeUnregisteredTypeRecord();
    Register(m_Object, "Object", 0, nullptr, true);
    Register(hidden, "Hidden", 70, &m_Object, false, Hooks(), true);
    m_Registry.BuildTypeTable();
    EXPECT_EQ(nullptr, m_Registry.FindTypeByName("Hidden"));
    EXPECT_EQ(nullptr, m_Registry.FindTypeByName("hidden", true));
    EXPECT_EQ(&hidden, m_Registry.FindTypeByClassID(70));
    EXPECT_EQ(1u, m_Table.count);
    EXPECT_EQ(kUndefinedRuntimeTypeIndex, hidden.runtimeTypeIndex);
    // Object counts only itself, so an excluded child does not widen its base's index range.
    EXPECT_EQ(1u, m_Object.descendantCount);
}

// Registration runs 50, 10, 3, 20, so calling the hooks in registration order would fail the test.
TEST_F(PrivateTypeRegistryTests, ClassHooksRunByAscendingClassID)
{
    TypeRecord a = MakeUnregisteredTypeRecord(), b = MakeUnregisteredTypeRecord(), c = MakeUnregisteredTypeRecord(),
        noHooks = MakeUnregisteredTypeRecord();
    Hooks hooksOf50;
    hooksOf50.initialize = &RecordHookCall<50>;
    hooksOf50.cleanup = &RecordHookCall<-50>;
    Hooks hooksOf3;
    hooksOf3.initialize = &RecordHookCall<3>;
    hooksOf3.postInitialize = &RecordHookCall<103>;
    Hooks hooksOf20;
    hooksOf20.initialize = &RecordHookCall<20>;
    hooksOf20.postInitialize = &RecordHookCall<120>;
    hooksOf20.cleanup = &RecordHookCall<-20>;
    Register(a, "A", 50, nullptr, false, hooksOf50);
    // A class without hooks between the others must leave no gap or null call in any pass.
    Register(noHooks, "D", 10, nullptr);
    Register(b, "B", 3, nullptr, false, hooksOf3);
    Register(c, "C", 20, nullptr, false, hooksOf20);

    s_HookCalls.clear();
    m_Registry.CallInitializeClassHooks();
    m_Registry.CallPostInitializeClassHooks();
    m_Registry.CallCleanupClassHooks();
    // Three passes one after another: initialize gives 3, 20, 50; postInitialize gives 103, 120,
    // as class 50 has none; cleanup gives -20, -50, as class 3 has none. Cleanup ascends too and
    // does not reverse the order of initialisation.
    EXPECT_EQ((std::vector<int>{ 3, 20, 50, 103, 120, -20, -50 }), s_HookCalls);
}

TEST_F(PrivateTypeRegistryTests, PlaceholdersAreOnePerClassIDAndNeverTheRegisteredRecord)
{
    TypeRecord tagManager = MakeUnregisteredTypeRecord();
    Register(tagManager, "TagManager", 78, nullptr);

    const TypeRecord* unknown = m_Registry.GetOrCreateTypeForClassID(5000);
    ASSERT_NE(nullptr, unknown);
    EXPECT_EQ(unknown, m_Registry.GetOrCreateTypeForClassID(5000));
    // ID 78 belongs to a registered class, yet the call does not look there and makes a separate
    // placeholder. That is why callers ask FindTypeByClassID first.
    const TypeRecord* shadow = m_Registry.GetOrCreateTypeForClassID(78);
    ASSERT_NE(nullptr, shadow);
    EXPECT_NE(&tagManager, shadow);
    EXPECT_NE(unknown, shadow);
    for (const TypeRecord* placeholder : { unknown, shadow })
    {
        EXPECT_STREQ("[UNREGISTERED]", placeholder->className);
        EXPECT_STREQ("", placeholder->classNamespace);
        EXPECT_EQ(-1, placeholder->size);
        EXPECT_EQ(kUndefinedRuntimeTypeIndex, placeholder->runtimeTypeIndex);
        EXPECT_EQ(nullptr, placeholder->factory);
        EXPECT_EQ(nullptr, placeholder->base);
    }
    EXPECT_EQ(5000, unknown->classID);
    EXPECT_EQ(78, shadow->classID);
    // Placeholders are not registered classes.
    EXPECT_EQ(&tagManager, m_Registry.FindTypeByClassID(78));
    // Creating the placeholder for 5000 must not make that ID look registered.
    EXPECT_EQ(nullptr, m_Registry.FindTypeByClassID(5000));
    EXPECT_EQ(nullptr, m_Registry.GetOrCreateTypeForClassID(-1));
}

TEST_F(PrivateTypeRegistryTests, ThreadsRacingForOnePlaceholderAllGetTheSameRecord)
{
    const int kThreads = 8;
    // The latch holds each thread until the eighth has arrived, so that the first requests for the
    // ID overlap as far as possible.
    std::latch start(kThreads);
    // Sized before the threads start: each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<const TypeRecord*> results(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            results[i] = m_Registry.GetOrCreateTypeForClassID(4242);
        });
    // The joins have to come before the results are read, as they make the threads' writes visible
    // here.
    for (std::thread& thread : threads)
        thread.join();
    // Without this check, eight null results would count as equal and pass.
    ASSERT_NE(nullptr, results[0]);
    for (const TypeRecord* result : results)
        EXPECT_EQ(results[0], result);
}
