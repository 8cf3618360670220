/*
 * Tests the build manifest asset through its script API: values and the JSON text that mirrors
 * them, reloading from that text, missing keys, obsolete attributes and loading from resources.
 * The fixture owns the native side: NewManifest and Made record the native object of each
 * manifest, and TearDown destroys them once the test body ends. Manifest texts go through
 * ManifestUTF8 so that they compare as plain strings.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Scripts/Engine/BuildManifest.h"
#include "Scripts/Engine/Json/JsonText.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"

namespace BuildManifestTests
{
    using namespace ObjectApiTests;
    using TarvoEngine::BuildManifest;
    using TarvoEngine::JsonText;

    // A null string becomes the visible text "<null>", so it can't pass for an empty string in a
    // comparison, and ToUTF8 is never called on null.
    std::string ManifestUTF8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUTF8().c_str(); }

    class BuildManifestTest : public ObjectApiTest
    {
    protected:
        void SetUp() override
        {
            ObjectApiTest::SetUp();
            // SetUp runs before each test, but the function-local static makes the script for the
            // class once per process. The lambda returns true only to give the static a value.
            static const bool s_Script = [] {
                MonoScript::CreateForClass(BuildManifest::StaticClass());
                return true;
            }();
            ASSERT_TRUE(s_Script);
        }

        void TearDown() override
        {
            for (Object* native : m_Made)
                DestroyObjectImmediate(native);
        }

        // Keeps the raw native pointer and hands the same manifest back, so the call can wrap an
        // expression. Pass a manifest in once only: a second entry would give TearDown a pointer
        // it has already destroyed.
        Ref<BuildManifest> Made(const Ref<BuildManifest>& manifest)
        {
            m_Made.push_back(Scripting::GetWrapperNativePtr(ToScriptingObject(manifest.GetObject())));
            return manifest;
        }

        Ref<BuildManifest> NewManifest() { return Made(TE::ScriptableObject::CreateInstance<BuildManifest>()); }

        // The native objects of the manifests made, destroyed at the end.
        std::vector<Object*> m_Made;
    };

    TEST_F(BuildManifestTest, ValuesAndTheirJsonTextChangeTogether)
    {
        Ref<BuildManifest> manifest = NewManifest();
        ASSERT_TRUE(TE::Object::op_Implicit(manifest));
        // A new manifest already holds valid JSON for an empty object, not null or an empty text.
        EXPECT_EQ("{}", ManifestUTF8(manifest->json));
        EXPECT_EQ(0, manifest->ToDictionary()->get_Count());

        manifest->SetValue(Text("a"), Box<int32_t>::New(1));
        const Ref<BuildManifest::Values> read = As<BuildManifest::Values>(JsonText::Deserialize(manifest->json));
        ASSERT_FALSE(read.IsNull());
        EXPECT_EQ(1, read->get_Count());
        // The value went in as a boxed int32 but is unboxed as int64, because the JSON reader
        // gives whole numbers 64 bits. Unboxing to the original type would not match.
        EXPECT_EQ(1, Unbox<int64_t>(read->get_Item(Text("a"))));
        // A stored value wins over whatever default is passed, null included, and comes back as
        // text: the number 1 as "1".
        for (const Ref<ScriptObject>& anything : { Ref<ScriptObject>(), Ref<ScriptObject>(Text("d")) })
            EXPECT_EQ("1", ManifestUTF8(manifest->GetValue(Text("a"), anything)));
        EXPECT_EQ("d", ManifestUTF8(manifest->GetValue(Text("b"), Text("d"))));

        Ref<BuildManifest::Values> more = New<BuildManifest::Values>();
        // "z" is added before "a" on purpose: the JSON and the ToString text below both list "a"
        // first, so the output follows key order and not insertion order.
        more->Add(Text("z"), Text("last"));
        more->Add(Text("a"), Box<bool>::New(true));
        manifest->SetValues(more);
        EXPECT_EQ(R"({"a":true,"z":"last"})", ManifestUTF8(manifest->json));
        EXPECT_EQ(ManifestUTF8(manifest->json), ManifestUTF8(manifest->ToJson()));
        // The same boxed true is written "true" in JSON but "True" here, the base library's own
        // text for a bool.
        EXPECT_EQ("Build manifest:\na: True\nz: last\n", ManifestUTF8(manifest->ToString()));

        manifest->ClearValues();
        EXPECT_EQ("{}", ManifestUTF8(manifest->json));
        EXPECT_EQ("{}", ManifestUTF8(manifest->ToJson()));
        EXPECT_EQ("Build manifest:\n", ManifestUTF8(manifest->ToString()));
    }

    TEST_F(BuildManifestTest, RefreshTakesOnlyAnObjectAtTheTopLevel)
    {
        Ref<BuildManifest> manifest = NewManifest();
        manifest->SetValue(Text("kept"), Text("yes"));
        const Ref<BuildManifest::Values> before = manifest->ToDictionary();
        manifest->json = Text("[1, 2]");
        // Refresh returns whatever the text parsed to, here a list, even though the manifest can't
        // take its values from it.
        EXPECT_FALSE(As<List<Ref<ScriptObject>>>(manifest->Refresh()).IsNull());
        // The dictionary must be the one held before, so a top-level array leaves the values
        // untouched.
        EXPECT_TRUE(manifest->ToDictionary() == before);
        EXPECT_EQ("yes", ManifestUTF8(manifest->GetValue(Text("kept"))));

        manifest->json = Text(R"({"version": "1.2", "build": 7})");
        // OnEnable reads the values from the JSON text, as happens when a saved asset comes to
        // life.
        manifest->OnEnable();
        EXPECT_EQ("1.2", ManifestUTF8(manifest->GetValue(Text("version"))));
        EXPECT_EQ("7", ManifestUTF8(manifest->GetValue(Text("build"))));
        // Two entries, not three: "kept" is gone, so a top-level object replaces the old values
        // and is not merged into them.
        EXPECT_EQ(2, manifest->ToDictionary()->get_Count());

        // A null text parses to null and, like the array above, leaves the current two values in
        // place.
        manifest->json = Ref<String>();
        EXPECT_TRUE(manifest->Refresh().IsNull());
        EXPECT_EQ(2, manifest->ToDictionary()->get_Count());
        EXPECT_TRUE(BuildManifest::Deserialize(Ref<String>()).IsNull());
        EXPECT_EQ("[]", ManifestUTF8(BuildManifest::Serialize(New<List<Ref<ScriptObject>>>())));
    }

    TEST_F(BuildManifestTest, AMissingKeyRaisesWithTheKeyInItsMessage)
    {
        Ref<BuildManifest> manifest = NewManifest();
        EXPECT_EQ("The build manifest has no value for the key \"branch\".",
            RaisedMessage<KeyNotFoundException>([&] { manifest->GetValue(Text("branch")); }));
        // A key stored with a null value raises the same message as an absent key.
        manifest->SetValue(Text("branch"), Ref<ScriptObject>());
        EXPECT_EQ("The build manifest has no value for the key \"branch\".",
            RaisedMessage<KeyNotFoundException>([&] { manifest->GetValue(Text("branch")); }));
        EXPECT_EQ("<none>", RaisedMessage<KeyNotFoundException>([&] { manifest->GetValue(Text("branch"), Text("main")); }));
    }

    TEST_F(BuildManifestTest, TheUntypedLookupsCarryTheirObsoleteMessages)
    {
        const ScriptClass* klass = BuildManifest::StaticClass();
        const struct
        {
            // The parameter count picks the overload: two for key and default, one for the key
            // alone. Each must point to its own typed replacement.
            int32_t parameters;
            const char* message;
        } cases[] = { { 2, "Use GetValue<type>(string, object) instead." }, { 1, "Use GetValue<type>(string) instead." } };
        for (const auto& c : cases)
        {
            const ScriptMethodInfo* method = ScriptLookup::FindMethod(klass, "GetValue", c.parameters);
            ASSERT_NE(nullptr, method);
            const Ref<Array<Ref<ScriptObject>>> attributes = MethodInfo::Of(method)->GetCustomAttributes(false);
            // Stops the test before Get(0) when the attribute is absent, and also fails if a
            // second attribute joins it.
            ASSERT_EQ(1, attributes->GetLength());
            const Ref<ObsoleteAttribute> obsolete = As<ObsoleteAttribute>(attributes->Get(0));
            ASSERT_FALSE(obsolete.IsNull());
            EXPECT_EQ(c.message, ManifestUTF8(obsolete->get_Message()));
        }
    }

    TEST_F(BuildManifestTest, LoadingFindsTheAssetOrLogsAndMakesANewOne)
    {
        // Puts a resource manager in the global slot for this scope, so the lookups below see just
        // the path added here.
        ScopedGlobalManager<ResourceManager> resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
        Ref<BuildManifest> stored = NewManifest();
        stored->SetValue(Text("stored"), Box<bool>::New(true));
        // m_Made.back() is the native object of the stored manifest only because NewManifest has
        // just pushed it. Making another manifest in between would register the wrong one.
        resources->AddPath("buildmanifest", PPtr<Object>(m_Made.back()->GetInstanceID()));
        EXPECT_TRUE(BuildManifest::Load() == stored);

        LogCapture log;
        // The fallback manifest is a new native object, so it goes through Made to be destroyed
        // with the others.
        Ref<BuildManifest> made = Made(BuildManifest::LoadFromResources(Text("builds/missing")));
        EXPECT_TRUE(log.ExpectMessage("No build manifest was found in the resources at \"builds/missing\"; an empty one is used.", kLogTypeLog));
        ASSERT_TRUE(TE::Object::op_Implicit(made));
        EXPECT_FALSE(made == stored);
        EXPECT_EQ("{}", ManifestUTF8(made->ToJson()));
    }
}
