// TextAsset and MonoScript in the serialization kinds, and the safe read of
// the oldest script layout.
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
    template<class T>
    T* Produce(TestGameObjects& objects)
    {
        // The type record is T's own, which is what makes the cast from Object to T valid.
        return objects.Keep(static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault)));
    }

    // Writes the object and reads the bytes into a fresh one of its class.
    template<class T>
    T* RoundTrip(TestGameObjects& objects, T& source)
    {
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(source, buffer, 0);
        // A fresh object has none of the source's values, so a match can only have come from the
        // bytes.
        T* copy = Produce<T>(objects);
        ReadWith<StreamedReader>(ToBytes(buffer), [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
        return copy;
    }

    TEST(TextAsset, WriteAndReadKeepNameTextWithZerosAndPath)
    {
        TestGameObjects objects;
        TextAsset* text = Produce<TextAsset>(objects);
        text->SetName("Level data");
        // Six bytes with no terminator: a string cut at the first zero would keep only 'a', so the
        // length is passed along.
        const char bytes[] = { 'a', 0, 'b', 0, 0, 'c' };
        EXPECT_TRUE(text->SetScriptText(core::string(bytes, sizeof(bytes))));
        text->SetPathName(core::string("Assets/level.bytes"));

        const TextAsset* copy = RoundTrip(objects, *text);
        EXPECT_STREQ("Level data", copy->GetName());
        // Stops the test on a wrong size; memcmp would otherwise read past the end of a shorter
        // text.
        ASSERT_EQ(sizeof(bytes), copy->GetScriptText().size());
        EXPECT_EQ(0, memcmp(bytes, copy->GetScriptText().c_str(), sizeof(bytes)));
        EXPECT_STREQ("Assets/level.bytes", copy->GetPathName().c_str());
        // A plain text asset has no extra text; a MonoScript returns its class name there.
        EXPECT_STREQ("", copy->GetExtraText().c_str());
    }

    TEST(MonoScript, WriteAndReadKeepTheRecordButNotTheText)
    {
        TestGameObjects objects;
        MonoScript* script = Produce<MonoScript>(objects);
        script->SetName("Mover");
        script->Init(core::string("Mover"), core::string("Game"), core::string("Game.dll"), true);
        script->SetExecutionOrder(-12);
        Hash128 hash;
        // The two halves differ, so swapping them or losing one shows.
        hash.u64[0] = 0x0123456789ABCDEFull;
        hash.u64[1] = 42;
        script->SetPropertiesHash(hash);
        // Set to show that it is left out of the written record: the copy's text below must be
        // empty.
        script->SetScriptText(core::string("not stored"));

        const MonoScript* copy = RoundTrip(objects, *script);
        EXPECT_STREQ("Mover", copy->GetName());
        EXPECT_EQ(-12, copy->GetExecutionOrder());
        EXPECT_EQ(hash.u64[0], copy->GetPropertiesHash().u64[0]);
        EXPECT_EQ(hash.u64[1], copy->GetPropertiesHash().u64[1]);
        EXPECT_STREQ("Mover", copy->GetScriptClassName().c_str());
        EXPECT_STREQ("Game", copy->GetNameSpace().c_str());
        EXPECT_STREQ("Game.dll", copy->GetAssemblyName().c_str());
        EXPECT_TRUE(copy->IsEditorScript());
        EXPECT_STREQ("", copy->GetScriptText().c_str());
        EXPECT_STREQ("Mover", copy->GetExtraText().c_str());
        EXPECT_STREQ("Game.Mover", copy->GetScriptFullClassName().c_str());

        TypeTree tree;
        GenerateTypeTree(*script, tree, 0);
        EXPECT_EQ(4, tree.Root().GetNode().m_Version);
    }

    // The bytes are written in the current layout; only the type tree that describes them is
    // altered to look like version 1, and the safe reader is given that tree.
    TEST(MonoScript, SafeReadOfVersionOneTakesTheAssemblyFromItsIdentifier)
    {
        struct Case
        {
            const char* identifier;
            const char* assembly;
            const char* nameSpace;
        };
        // The first two identifiers name an engine assembly and also replace the stored namespace.
        // Foo is wrapped instead, as "Assembly - " + "Foo" + ".dll", and its namespace stays
        // "Stored".
        const Case cases[] = {
            { "Tarvo Engine Special", "TarvoEngine.dll", "TarvoEngine" },
            { "Tarvo Editor Special", "TarvoEditor.dll", "TarvoEditor" },
            { "Foo", "Assembly - Foo.dll", "Stored" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.identifier);
            TestGameObjects objects;
            // A version-1 record: the identifier is stored where the
            // assembly name is now.
            MonoScript* old = Produce<MonoScript>(objects);
            old->Init(core::string("Mover"), core::string("Stored"), core::string(c.identifier), false);
            dynamic_array<uint8_t> written;
            WriteObjectToBuffer(*old, written, 0);
            TypeTree tree;
            GenerateTypeTree(*old, tree, 0);
            // Node 0 is the root; its version marks the record as the old layout.
            tree.m_Nodes[0].m_Version = 1;
            // Renames the field in the tree only; the value's bytes stay as written.
            for (TypeTreeNode& node : tree.m_Nodes)
                if (strcmp(tree.GetString(node.m_FieldNameOffset), "m_AssemblyName") == 0)
                    node.m_FieldNameOffset = tree.InternString("m_AssemblyIdentifier");

            MonoScript* read = Produce<MonoScript>(objects);
            SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
            EXPECT_STREQ(c.assembly, read->GetAssemblyName().c_str());
            EXPECT_STREQ(c.nameSpace, read->GetNameSpace().c_str());
            // The class name comes through unchanged whichever identifier was stored.
            EXPECT_STREQ("Mover", read->GetScriptClassName().c_str());
        }
    }

    TEST(MonoScript, FindsScriptsByFullNameAndKeepsTheKnownListSortedWithoutDuplicates)
    {
        TestGameObjects objects;
        MonoScript* plain = Produce<MonoScript>(objects);
        plain->Init(core::string("Mover"), core::string(), core::string("Game.dll"), false);
        MonoScript* spaced = Produce<MonoScript>(objects);
        // Same class name and assembly as plain; only the namespace tells the two apart.
        spaced->Init(core::string("Mover"), core::string("AI.Units"), core::string("Game.dll"), false);
        // A second Init adds nothing.
        spaced->Init(core::string("Mover"), core::string("AI.Units"), core::string("Game.dll"), false);

        // The list is not limited to this test's scripts, so the checks hold for whatever else it
        // contains.
        const dynamic_array<int32_t> known = GetKnownMonoScripts();
        EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
        // In a sorted list equal IDs are neighbours, so adjacent_find sees every duplicate.
        EXPECT_EQ(known.end(), std::adjacent_find(known.begin(), known.end()));
        EXPECT_EQ(1, std::count(known.begin(), known.end(), spaced->GetInstanceID()));

        dynamic_array<int32_t> list(kMemTempAlloc);
        list.push_back(plain->GetInstanceID());
        list.push_back(spaced->GetInstanceID());
        // A bare class name matches only the script without a namespace, though both classes are
        // called Mover.
        EXPECT_EQ(plain, FindMonoScriptByFullName(list, "Mover"));
        EXPECT_EQ(spaced, FindMonoScriptByFullName(list, "AI.Units.Mover"));
        // The whole namespace has to match: neither its first part (AI) nor its last (Units) is
        // enough to find AI.Units.Mover.
        EXPECT_EQ(nullptr, FindMonoScriptByFullName(list, "AI.Mover"));
        EXPECT_EQ(nullptr, FindMonoScriptByFullName(list, "Units.Mover"));
    }
}
