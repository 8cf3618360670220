/*
 * Checks the class caches against a loaded script environment. It forces a release, then expects
 * one InitScriptClassCaches to fill the corlib record, run a doubly registered callback once and
 * resolve a sample of engine classes. A second init must bring no complaint about required types,
 * and the log captured across both builds is searched for unwanted messages.
 */
#include <gtest/gtest.h>
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Scripts/Engine/CollectionsAttributes.h"
#include "Scripts/Engine/Director/Playables.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The callback type is a plain function pointer and cannot carry state, so the counter lives
    // at file scope.
    int s_Rebuilds = 0;
    void CountRebuild() { ++s_Rebuilds; }
    void NoRelease() {}

    TEST(ScriptClassCaches, CorlibEntriesRegistryAndCallbacks)
    {
        RegisterScriptClassCacheCallbacks(&CountRebuild, &NoRelease);
        // Add ignores this second pair, so one init raises the counter to 1 and not 2.
        RegisterScriptClassCacheCallbacks(&CountRebuild, &NoRelease);
        // A registry the environment built is freed: the next build reports.
        ReleaseScriptClassCaches();
        LogCapture capture(LogCapture::kAllowErrors);
        // Callbacks stay registered after the test, so a repeated run could start with a count
        // left from before.
        s_Rebuilds = 0;
        CorlibScriptClasses corlib;
        InitScriptClassCaches(corlib);
        EXPECT_EQ(1, s_Rebuilds) << "registered once";

        // Untyped pointers let the image, classes and methods share one loop; a failure prints the
        // position in this list, 0 being engineImage.
        const void* const entries[] = { corlib.engineImage, corlib.enumClass, corlib.iEnumerator, corlib.object, corlib.valueType,
            corlib.attribute, corlib.intPtr, corlib.uInt16, corlib.uInt32, corlib.uInt64, corlib.int16, corlib.int32, corlib.int64,
            corlib.boolean, corlib.multicastDelegate, corlib.attributeUsageAttribute, corlib.hashtable, corlib.arrayList, corlib.dateTime,
            corlib.iDictionary, corlib.iList, corlib.sByte, corlib.byte, corlib.charClass, corlib.string, corlib.single, corlib.singleArray,
            corlib.doubleClass, corlib.iEnumeratorMoveNext, corlib.iEnumeratorGetCurrent, corlib.iDisposableDispose };
        for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); ++i)
            EXPECT_NE(nullptr, entries[i]) << "corlib entry " << i;
        // Both corlib lookup messages contain this word, so a single failed lookup is caught here.
        for (const CapturedLogMessage& message : capture.GetMessages())
            EXPECT_EQ(std::string::npos, message.message.find("corlib")) << message.message;

        // This reference is used again after the second init, which works because a rebuild
        // refills the same object.
        const EngineScriptClasses& engine = GetEngineScriptClasses();
        EXPECT_EQ(TarvoEngine::Object::StaticClass(), engine.Class(kEngineScript_Object));
        EXPECT_EQ(TarvoEngine::MonoBehaviour::StaticClass(), engine.Class(kEngineScript_MonoBehaviour));
        EXPECT_EQ(TarvoEngine::Behaviour::StaticClass(), engine.Class(kEngineScript_Behaviour));
        EXPECT_EQ(TarvoEngine::ReadOnlyAttribute::StaticClass(), engine.Class(kEngineScript_ReadOnlyAttribute));
        EXPECT_EQ(FormerlySerializedAsAttribute::StaticClass(), engine.Class(kEngineScript_FormerlySerializedAsAttribute));
        EXPECT_EQ(TarvoEngine::ScriptPlayable::StaticClass(), engine.Class(kEngineScript_ScriptPlayable));
        EXPECT_EQ(nullptr, engine.Class(kEngineScript_AtomicSafetyHandle));

        // A rebuild of the registry reports nothing it reported before.
        InitScriptClassCaches(corlib);
        int requiredMissing = 0;
        for (const CapturedLogMessage& message : capture.GetMessages())
        {
            // Searching backwards from position 0 can match only at the start, so this counts
            // messages that begin with the text.
            requiredMissing += message.message.rfind("Unable to find type", 0) == 0 ? 1 : 0;
            EXPECT_EQ(std::string::npos, message.message.find("AtomicSafetyHandle")) << "optional entries are silent";
            EXPECT_EQ(std::string::npos, message.message.find("TarvoEngine.Object")) << "present entries are silent";
        }
        // The engine image now has every required class.
        EXPECT_EQ(0, requiredMissing) << "no required entry is missing";
        // The class checks above do not cover method entries; this one shows that a method row was
        // resolved too.
        EXPECT_NE(nullptr, engine.Method(kEngineScript_RectTransform_SendReapplyDrivenProperties));
    }
}
