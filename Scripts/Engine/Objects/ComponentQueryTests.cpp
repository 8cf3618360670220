// Finding components from script code: the generic getter's record, the
// activity rules of children and parent queries, result lists and lookups by
// name.
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"

namespace ComponentQueryTests
{
    using namespace ObjectApiTests;

    // Four levels below Shield: deeper than the ancestor display of a
    // class, so only the walk up the parents answers for them.
    class Deep1 : public Shield
    {
        // Adds no members, as do the three classes below it; the chain exists only to be long.
        // From Deep4 up to Turret it takes five steps: Deep3, Deep2, Deep1, Shield, Turret.
        TARVO_CLASS_NAMED(Deep1, Shield, "Deep1", "Game", kImage)
    };
    class Deep2 : public Deep1
    {
        TARVO_CLASS_NAMED(Deep2, Deep1, "Deep2", "Game", kImage)
    };
    class Deep3 : public Deep2
    {
        TARVO_CLASS_NAMED(Deep3, Deep2, "Deep3", "Game", kImage)
    };
    class Deep4 : public Deep3
    {
        TARVO_CLASS_NAMED(Deep4, Deep3, "Deep4", "Game", kImage)
    };

    // Called by the one test that needs the deep classes, after SetUp has registered Shield, the
    // class they derive from. The lambda runs once per process, since it initializes a local
    // static.
    void EnsureDeepClassesRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Deep1>("Game", "Deep1");
            r.Class<Deep2>("Game", "Deep2");
            r.Class<Deep3>("Game", "Deep3");
            r.Class<Deep4>("Game", "Deep4");
            // Only Deep4 is ever added to a GameObject, so only it gets a MonoScript; the others
            // serve as parents or as the class searched for.
            MonoScript::CreateForClass(Deep4::StaticClass());
            return r.GetErrorCount();
        }();
        // Stands outside the initializer, so a registration error fails each test that calls this
        // and not just the first one.
        EXPECT_EQ(0, s_Errors);
    }

    class ComponentQueryTest : public ObjectApiTest
    {
    protected:
        // Root (inactive when asked) > Active > Grandchild, and Root > Off
        // (itself inactive) > Below; each GameObject has a Turret.
        void BuildTree(bool rootActive)
        {
            // Everything starts inactive, so the behaviours are added before any activation, and
            // the flags then depend only on the Activate calls below.
            m_Root = MakeGameObject("Root", nullptr, false);
            m_Active = MakeGameObject("Active", m_Root, false);
            m_Grandchild = MakeGameObject("Grandchild", m_Active, false);
            m_Off = MakeGameObject("Off", m_Root, false);
            m_Below = MakeGameObject("Below", m_Off, false);
            // MakeGameObject has put the Transform at index 0, so the Turret lands at index 1. The
            // tests rely on that when they call GetComponentAt(1).
            for (GameObject* gameObject : { m_Root, m_Active, m_Grandchild, m_Off, m_Below })
                AddBehaviour(*gameObject, Turret::StaticClass());
            // Off is left out on purpose. With rootActive false these three have their own flag
            // set, yet nothing is active in the hierarchy; with true, Root, Active and Grandchild
            // are, while Below is still held back by Off.
            for (GameObject* gameObject : { m_Active, m_Grandchild, m_Below })
                gameObject->Activate();
            if (rootActive)
                m_Root->Activate();
        }

        // The names of the GameObjects of the components, in order.
        static std::vector<std::string> Owners(const Ref<Array<Ref<TE::Component>>>& components)
        {
            std::vector<std::string> names;
            // The UTF-8 temporary lives to the end of the statement, long enough for push_back to
            // copy its characters into the vector. An empty array gives an empty vector.
            for (int32_t i = 0; i < components->GetLength(); ++i)
                names.push_back(components->Get(i)->get_gameObject()->get_name()->ToUTF8().c_str());
            return names;
        }

        // These five stay null until a test calls BuildTree.
        GameObject* m_Root = nullptr;
        GameObject* m_Active = nullptr;
        GameObject* m_Grandchild = nullptr;
        GameObject* m_Off = nullptr;
        GameObject* m_Below = nullptr;
    };

    TEST_F(ComponentQueryTest, TheGenericGetterFindsEachKindAndWritesItsRecord)
    {
        GameObject* gameObject = MakeGameObject("Holder");
        ::MonoBehaviour* shield = AddBehaviour(*gameObject, Shield::StaticClass());
        Ref<TE::GameObject> holder = WrapperOf<TE::GameObject>(gameObject);
        // GetObject is compared on both sides, so the test asks for the very same wrapper and not
        // merely for one that counts as equal.
        EXPECT_EQ(WrapperOf<TE::Object>(gameObject->GetComponentAt(0)).GetObject(), holder->GetComponent<TE::Transform>().GetObject()) << "native";
        EXPECT_EQ(shield->GetInstance(), ToScriptingObject(holder->GetComponent<Turret>().GetObject())) << "script, by its base class";
        EXPECT_EQ(shield->GetInstance(), ToScriptingObject(holder->GetComponent<IDamageable>().GetObject())) << "interface";
        EXPECT_TRUE(holder->GetComponent<Demolisher>().IsNull()) << "missing";
        Ref<Turret> turret = WrapperOf<Turret>(shield);
        EXPECT_EQ(holder->get_transform().GetObject(), turret->GetComponent<TE::Transform>().GetObject()) << "through a component";

        // A dead receiver: the record's result word is written before the raise.
        TE::ObjectGenerics::FastPathRecord record;
        // A non-null start value is needed: only then does the null found after the call prove
        // that the call wrote the word.
        record.result = turret.GetObject();
        DestroyObjectImmediate(gameObject);
        EXPECT_EQ("", RaisedMessage<NullReferenceException>([&] { holder->GetComponentFastPath(ScriptTypeOf<Turret>(), reinterpret_cast<intptr_t>(&record.filler)); }));
        EXPECT_EQ(nullptr, record.result);
        // Set again because the call before cleared it; the second round takes the same path
        // through a component's wrapper.
        record.result = holder.GetObject();
        EXPECT_EQ("", RaisedMessage<NullReferenceException>([&] { turret->GetComponentFastPath(ScriptTypeOf<Turret>(), reinterpret_cast<intptr_t>(&record.filler)); }));
        EXPECT_EQ(nullptr, record.result);
    }

    // The generic getter answers a script class from each behaviour's
    // ancestor display, and hands the rest of the search to the walk up the
    // parents where a class is too deep for one.
    TEST_F(ComponentQueryTest, TheGenericGetterWalksTheParentsOfClassesTooDeepForTheirDisplay)
    {
        EnsureDeepClassesRegistered();
        GameObject* deepFirst = MakeGameObject("DeepFirst");
        ::MonoBehaviour* deep = AddBehaviour(*deepFirst, Deep4::StaticClass());
        ::MonoBehaviour* demolisher = AddBehaviour(*deepFirst, Demolisher::StaticClass());
        Ref<TE::GameObject> holder = WrapperOf<TE::GameObject>(deepFirst);
        EXPECT_EQ(deep->GetInstance(), ToScriptingObject(holder->GetComponent<Turret>().GetObject())) << "the walk finds the searched class";
        // Demolisher is no ancestor of Deep4, so the walk for the first behaviour ends without a
        // match, and the search must still move on to the second.
        EXPECT_EQ(demolisher->GetInstance(), ToScriptingObject(holder->GetComponent<Demolisher>().GetObject())) << "the search goes on past a deep class";

        GameObject* shallowFirst = MakeGameObject("ShallowFirst");
        // The Turret in front is no Deep2 and has to be passed over; the Deep4 behind it reaches
        // Deep2 in two steps up.
        AddBehaviour(*shallowFirst, Turret::StaticClass());
        ::MonoBehaviour* second = AddBehaviour(*shallowFirst, Deep4::StaticClass());
        EXPECT_EQ(second->GetInstance(), ToScriptingObject(WrapperOf<TE::GameObject>(shallowFirst)->GetComponent<Deep2>().GetObject()))
            << "a searched class too deep for a display";
    }

    TEST_F(ComponentQueryTest, ChildrenQueriesSkipSelfInactiveSubtreesAndParentQueriesInactiveLevels)
    {
        BuildTree(false);
        Ref<TE::GameObject> root = WrapperOf<TE::GameObject>(m_Root);
        typedef std::vector<std::string> Names;
        // Root is inactive, so nothing in the tree is active in the hierarchy. That Active and
        // Grandchild are still found shows that a children query looks at each GameObject's own
        // flag. Below has its flag set but is lost with Off.
        EXPECT_EQ((Names{ "Root", "Active", "Grandchild" }), Owners(root->GetComponentsInChildren(ScriptTypeOf<Turret>(), false)))
            << "the root counts although inactive; Off's subtree is skipped";
        EXPECT_EQ((Names{ "Root", "Active", "Grandchild", "Off", "Below" }), Owners(root->GetComponentsInChildren(ScriptTypeOf<Turret>(), true)));
        EXPECT_EQ(m_Root->GetComponentAt(1)->GetInstanceID(), root->GetComponentInChildren(ScriptTypeOf<Turret>(), false)->GetInstanceID());

        Ref<TE::GameObject> below = WrapperOf<TE::GameObject>(m_Below);
        // A parent query goes by activity in the hierarchy instead: Below's own flag is set, but
        // Off and Root above it are inactive, so even its own Turret is not found.
        EXPECT_TRUE(below->GetComponentInParent(ScriptTypeOf<Turret>()).IsNull()) << "every level up is inactive in the hierarchy";
        EXPECT_EQ(m_Below->GetComponentAt(1)->GetInstanceID(), below->GetComponent(ScriptTypeOf<Turret>())->GetInstanceID()) << "the plain getter ignores activity";
        EXPECT_EQ((Names{ "Below", "Off", "Root" }), Owners(below->GetComponentsInParent(ScriptTypeOf<Turret>(), true)));

        // Active and Grandchild already have their own flags set, so switching on Root alone makes
        // all three levels active in the hierarchy.
        m_Root->Activate();
        Ref<TE::GameObject> grandchild = WrapperOf<TE::GameObject>(m_Grandchild);
        EXPECT_EQ((Names{ "Grandchild", "Active", "Root" }), Owners(grandchild->GetComponentsInParent(ScriptTypeOf<Turret>(), false)));
    }

    TEST_F(ComponentQueryTest, ResultsFillANewArrayOrTheCallersList)
    {
        BuildTree(true);
        Ref<TE::GameObject> root = WrapperOf<TE::GameObject>(m_Root);
        Ref<Array<Ref<TE::Component>>> none = root->GetComponents(ScriptTypeOf<Demolisher>());
        EXPECT_EQ(0, none->GetLength());
        EXPECT_EQ(Array<Ref<TE::Component>>::StaticClass(), none.GetObject()->GetClass()) << "an empty array of Component";
        EXPECT_EQ(Array<Ref<Turret>>::StaticClass(), root->GetComponentsInChildren<Turret>().GetObject()->GetClass());

        Ref<List<Ref<Turret>>> list = New<List<Ref<Turret>>>();
        // Eight entries are more than the five matches, so the backing array can be reused and the
        // count has to shrink from 8 to 5.
        for (int i = 0; i < 8; ++i)
            list->Add(nullptr);
        Ref<ArrayBase> items = ListView::GetItems(list.GetObject());
        // Read after the Add calls, which change the version too; the whole fill must then count
        // as one change, not one per component.
        const int32_t version = ListView::GetVersion(list.GetObject());
        root->GetComponentsInChildren<Turret>(true, list);
        EXPECT_EQ(items.GetObject(), ListView::GetItems(list.GetObject()).GetObject()) << "long enough: kept";
        EXPECT_EQ(5, list->get_Count());
        EXPECT_EQ(version + 1, ListView::GetVersion(list.GetObject()));

        Ref<List<Ref<Turret>>> small = New<List<Ref<Turret>>>();
        // An empty list has no room for five results, so this covers the case where the backing
        // array must grow. Index 4 is the fifth and last match, Below's Turret.
        root->GetComponentsInChildren<Turret>(true, small);
        EXPECT_EQ(5, small->get_Count());
        EXPECT_EQ(WrapperOf<TE::Object>(m_Below->GetComponentAt(1)).GetObject(), small->get_Item(4).GetObject());

        EXPECT_EQ("Type cannot be null.", RaisedMessage<ArgumentException>([&] { root->GetComponents(nullptr); }));
    }

    TEST_F(ComponentQueryTest, ByNameAnEngineClassAScriptOrTheLastBehavioursClass)
    {
        GameObject* gameObject = MakeGameObject("Holder");
        ::MonoBehaviour* turret = AddBehaviour(*gameObject, Turret::StaticClass());
        ::MonoBehaviour* shield = AddBehaviour(*gameObject, Shield::StaticClass());
        Ref<TE::GameObject> holder = WrapperOf<TE::GameObject>(gameObject);
        struct Case
        {
            const char* name;
            ScriptingObjectPtr expected;
        };
        // The engine class goes by its bare name, the scripts by namespace and class. Demolisher
        // is registered but not on this GameObject, so its null means an absent component and not
        // an unknown class.
        const Case cases[] = {
            { "Transform", Scripting::GetScriptingWrapper(gameObject->GetComponentAt(0)) },
            { "Game.Turret", turret->GetInstance() },
            { "Game.Shield", shield->GetInstance() },
            { "Game.Demolisher", nullptr },
            { "", nullptr },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, ToScriptingObject(holder->GetComponent(Text(c.name)).GetObject())) << c.name;
    }
}
