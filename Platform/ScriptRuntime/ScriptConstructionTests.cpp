// Construction chains: every level initialised as script code would be,
// base first, each constructor once, through New<T> and the default
// construction of serialization and reflection.
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Each Ctor appends its label, so one string comparison checks which constructors ran, in what
    // order and how often.
    std::string s_Ran;

    class ChainBase : public ScriptObject
    {
        TARVO_CLASS_NAMED(ChainBase, ScriptObject, "ChainBase", "Tests", "ChainTests.dll")
    public:
        void Ctor()
        {
            s_Ran += "Base ";
            // Gives 11 only if the member initialiser ran before this Ctor; on memory that was
            // merely zeroed it would give 1.
            m_BaseCtor = m_BaseInit + 1;
            m_BaseName = String::NewFromUTF8("base");
        }

        int32_t m_BaseInit = 10;
        int32_t m_BaseCtor = 0;
        Ref<String> m_BaseName;
    };

    class ChainMiddle : public ChainBase
    {
        TARVO_CLASS_NAMED(ChainMiddle, ChainBase, "ChainMiddle", "Tests", "ChainTests.dll")
    public:
        // Sees its base constructed.
        void Ctor()
        {
            s_Ran += "Middle ";
            // 11 + 1 = 12 after the base's Ctor, but 1 if that had not run yet.
            m_MiddleCtor = m_BaseCtor + 1;
        }

        int32_t m_MiddleInit = 20;
        int32_t m_MiddleCtor = 0;
    };

    class ChainLeaf : public ChainMiddle
    {
        TARVO_CLASS_NAMED(ChainLeaf, ChainMiddle, "ChainLeaf", "Tests", "ChainTests.dll")
    public:
        void Ctor()
        {
            s_Ran += "Leaf ";
            m_LeafCtor = m_MiddleCtor + 1;
        }
        // With 5 this gives 12 + 5 = 17. The parameterless overload of the same class does not run
        // as well, or "Leaf " would show up in s_Ran.
        void Ctor(int32_t value)
        {
            s_Ran += "Leaf(int) ";
            m_LeafCtor = m_MiddleCtor + value;
        }

        int32_t m_LeafInit = 30;
        int32_t m_LeafCtor = 0;
    };

    // Declares no constructor: it gets its base's.
    class ChainLeafWithoutCtor : public ChainMiddle
    {
        TARVO_CLASS_NAMED(ChainLeafWithoutCtor, ChainMiddle, "ChainLeafWithoutCtor", "Tests", "ChainTests.dll")
    public:
        // Differs from ChainLeaf's 30, so the two leaf classes cannot be mistaken for each other.
        int32_t m_LeafInit = 31;
    };

    // A base that can only be made with an argument, under a class that
    // expects a parameterless chain.
    class OnlyWithArgument : public ChainBase
    {
        TARVO_CLASS_NAMED(OnlyWithArgument, ChainBase, "OnlyWithArgument", "Tests", "ChainTests.dll")
    public:
        // Declaring this overload hides ChainBase::Ctor() by C++ name lookup, so the class has no
        // visible parameterless Ctor and RunDefaultChain has nothing to call at this level.
        void Ctor(int32_t) { s_Ran += "OnlyWithArgument "; }
    };

    // Its own Ctor() counts as declared here because the direct base shows none to compare it
    // with.
    class AfterOnlyWithArgument : public OnlyWithArgument
    {
        TARVO_CLASS_NAMED(AfterOnlyWithArgument, OnlyWithArgument, "AfterOnlyWithArgument", "Tests", "ChainTests.dll")
    public:
        void Ctor() { s_Ran += "After "; }
    };

    // A class that redeclares its base's only Ctor, with the same
    // parameters: its own runs, not the base's.
    class RedeclaredWithArgument : public OnlyWithArgument
    {
        TARVO_CLASS_NAMED(RedeclaredWithArgument, OnlyWithArgument, "RedeclaredWithArgument", "Tests", "ChainTests.dll")
    public:
        // The base would accept the same argument, so DeclaresOwnCtor decides by the class named
        // in the type of &T::Ctor, which is this one.
        void Ctor(int32_t) { s_Ran += "Redeclared "; }
    };

    void EnsureChainClassesRegistered()
    {
        // The static's initialiser registers the classes once per process; later calls only check
        // the stored error count again.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("ChainTests.dll");
            r.Class<ChainBase>("Tests", "ChainBase");
            r.Class<ChainMiddle>("Tests", "ChainMiddle");
            r.Class<ChainLeaf>("Tests", "ChainLeaf");
            r.Class<ChainLeafWithoutCtor>("Tests", "ChainLeafWithoutCtor");
            return r.GetErrorCount();
        }();
        ASSERT_EQ(0, s_Errors);
    }

    class ScriptConstructionTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            EnsureChainClassesRegistered();
            // The tests compare the whole string, so nothing may be left over from an earlier one.
            s_Ran.clear();
        }
    };

    Ref<ChainMiddle> MakeByDefaultConstruction(const ScriptClass* klass)
    {
        ScriptObject* exception = nullptr;
        Ref<ChainMiddle> object = Ref<ChainMiddle>::FromObject(NewObjectWithDefaultConstructor(klass, &exception));
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
        // The caller checks the object for null.
        EXPECT_EQ(nullptr, exception);
        return object;
    }

    struct ChainCase
    {
        const char* path;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. ChainMiddle is the nearest base the two leaf classes share.
        Ref<ChainMiddle> (*make)();
        const char* ran;
        int32_t leafInit;
        int32_t leafCtor; // -1: the class has no leaf constructor value
    };

    TEST_F(ScriptConstructionTest, EveryLevelIsInitialisedBaseFirstAndOnce)
    {
        const ChainCase cases[] = {
            { "New<Leaf>()", [] { return Ref<ChainMiddle>(New<ChainLeaf>()); }, "Base Middle Leaf ", 30, 13 },
            { "New<Leaf>(5)", [] { return Ref<ChainMiddle>(New<ChainLeaf>(5)); }, "Base Middle Leaf(int) ", 30, 17 },
            { "default construction of Leaf", [] { return MakeByDefaultConstruction(ChainLeaf::StaticClass()); }, "Base Middle Leaf ", 30, 13 },
            { "Activator.CreateInstance(Leaf)", [] { return Cast<ChainMiddle>(Activator::CreateInstance(Type::Of(ChainLeaf::StaticClass()))); },
                "Base Middle Leaf ", 30, 13 },
            { "New<LeafWithoutCtor>()", [] { return Ref<ChainMiddle>(New<ChainLeafWithoutCtor>()); }, "Base Middle ", 31, -1 },
            { "default construction of LeafWithoutCtor", [] { return MakeByDefaultConstruction(ChainLeafWithoutCtor::StaticClass()); }, "Base Middle ", 31, -1 },
        };
        for (const ChainCase& c : cases)
        {
            s_Ran.clear();
            Ref<ChainMiddle> object = c.make();
            // Ends the test on null, as the checks below dereference the object.
            ASSERT_FALSE(object.IsNull()) << c.path;
            EXPECT_EQ(c.ran, s_Ran) << c.path;
            EXPECT_EQ(10, object->m_BaseInit) << c.path;
            EXPECT_EQ(11, object->m_BaseCtor) << c.path;
            EXPECT_EQ(20, object->m_MiddleInit) << c.path;
            EXPECT_EQ(12, object->m_MiddleCtor) << c.path;
            EXPECT_EQ(4, object->m_BaseName->GetLength()) << c.path;
            // Null for a ChainLeafWithoutCtor, which derives from ChainMiddle and not from
            // ChainLeaf. That case goes to the else branch, so its leafCtor of -1 is never
            // compared.
            if (Ref<ChainLeaf> leaf = As<ChainLeaf>(object))
            {
                EXPECT_EQ(c.leafInit, leaf->m_LeafInit) << c.path;
                EXPECT_EQ(c.leafCtor, leaf->m_LeafCtor) << c.path;
            }
            else
            {
                EXPECT_EQ(c.leafInit, Cast<ChainLeafWithoutCtor>(object)->m_LeafInit) << c.path;
            }
        }
    }

    TEST_F(ScriptConstructionTest, AChainThatSkipsABaseIsReported)
    {
        LogCapture capture;
        // The chain runs ChainBase, reports OnlyWithArgument because it is not the class being
        // constructed, then goes on to the last Ctor.
        New<AfterOnlyWithArgument>();
        EXPECT_EQ("Base After ", s_Ran);
        capture.ExpectMessage("Constructing Tests.AfterOnlyWithArgument skipped the constructor of its base class OnlyWithArgument, "
                              "which has no parameterless Ctor",
            kLogTypeError);
        s_Ran.clear();
        New<OnlyWithArgument>(1);
        EXPECT_EQ("Base OnlyWithArgument ", s_Ran) << "made with its argument, nothing is skipped";
    }

    TEST_F(ScriptConstructionTest, ARedeclaredCtorWithTheBasesParametersIsTheOneThatRuns)
    {
        // Errors are allowed because the chain below the redeclared Ctor still passes through
        // OnlyWithArgument, finds no parameterless Ctor there and reports the skip.
        LogCapture capture(LogCapture::kAllowErrors);
        New<RedeclaredWithArgument>(1);
        EXPECT_EQ("Base Redeclared ", s_Ran);
    }
}
