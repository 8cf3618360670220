/*
 * Lets the core UI tests check order and logging as plain data: the doubles append lines to Log(),
 * and script logs end up in Logged(). UICoreTest registers the test classes, empties the
 * registries and swaps the logger's handler before a case, then puts the handler back after it.
 * The registries are singletons and Logged() is static, so without the clearing one case would see
 * what another left behind. Tests build their objects with the Make helpers and run queued
 * rebuilds through TakeRegistryPass.
 */
#pragma once
// The core tests' fixture: the event tests' frames plus empty rebuild and
// graphic registries around each case, a recording log handler (type, text
// and context of every script log), and a rebuildable double that writes
// its stages into the shared log.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Logging/LogInterfaces.h"
#include "Scripts/Engine/Logging/Logger.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Core/CanvasGraphicRegistry.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Core/ClipProviderRegistry.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventTestSupport.h"

namespace UICoreTests
{
    using namespace UIEventTests;

    // Keeps the text as a std::string and the context as a number, so an entry holds no script
    // object alive.
    struct LoggedEntry
    {
        TE::LogType type;
        std::string text;
        // The context's instance id; 0 without one.
        int32_t context;
    };

    inline int32_t IdOf(const Ref<TE::Object>& object) { return object == nullptr ? 0 : object->GetInstanceID(); }

    // A function-local static, made on first use and shared by the handler that writes and the
    // tests that read. It lasts as long as the process, so SetUp has to clear it.
    inline std::vector<LoggedEntry>& Logged()
    {
        static std::vector<LoggedEntry> s_Logged;
        return s_Logged;
    }

    class RecordingLogHandler : public ScriptObject, public TE::ILogHandler
    {
        TARVO_CLASS_NAMED(RecordingLogHandler, ScriptObject, "RecordingLogHandler", "UICoreTests", "UICoreTests.dll", TE::ILogHandler)
    public:
        void LogFormat(int32_t logType, const Ref<TE::Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) override
        {
            // The format is expanded here, so tests compare the finished text and not the pattern
            // with its arguments.
            Logged().push_back({ TE::LogType(logType), Strings::Format(format, args)->ToUTF8().c_str(), IdOf(context) });
        }
        void LogException(const Ref<::Exception>& exception, const Ref<TE::Object>& context) override
        {
            // This call carries no log type, so Exception is filled in here. Only the message is
            // kept.
            Logged().push_back({ TE::LogType::Exception, exception->GetMessage()->ToUTF8().c_str(), IdOf(context) });
        }
    };

    // Writes "NAME STAGE" per rebuild and "NAME layout done" / "NAME graphic
    // done" per completion. In stage `actsIn` it queues `other` for a
    // graphic rebuild, or unregisters itself when `other` is none.
    class RecordingRebuildable : public ScriptObject, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(RecordingRebuildable, ScriptObject, "RecordingRebuildable", "UICoreTests", "UICoreTests.dll", ICanvasRebuildable)
        TARVO_DESTRUCTIBLE
    public:
        void Rebuild(RebuildStage executing) override
        {
            // Written before the throw and the action below, so a stage that fails still leaves
            // its line. Name "a" in stage 2 gives "a 2".
            Log().push_back(name + " " + std::to_string(int32_t(executing)));
            // Checked ahead of actsIn: when both name the same stage, the throw wins and the
            // action does not happen.
            if (throwsIn == int32_t(executing))
                Raise(New<InvalidOperationException>(GameTests::Text("rebuild failed")));
            if (actsIn != int32_t(executing))
                return;
            // Both branches call back into the registry while it is running a rebuild. The
            // queueing branch also logs the answer, such as "a queued" or "a refused".
            if (other.IsNull())
                CanvasRebuildRegistry::UnregisterForRebuild(RefTo(this));
            else
                Log().push_back(name + (CanvasRebuildRegistry::TryRegisterForGraphicRebuild(other) ? " queued" : " refused"));
        }
        Ref<TE::Transform> get_transform() override { return owner; }
        void LayoutComplete() override { Log().push_back(name + " layout done"); }
        void GraphicUpdateComplete() override { Log().push_back(name + " graphic done"); }
        bool IsDestroyed() override { return destroyed; }

        Ref<TE::Transform> owner;
        // Set by a test to make IsDestroyed answer true while the object itself lives on.
        bool destroyed = false;
        // Compared with the stage number; at -1 no stage numbered 0 or above throws. The same
        // holds for actsIn.
        int32_t throwsIn = -1;
        int32_t actsIn = -1;
        Ref<ICanvasRebuildable> other;
        std::string name;
    };

    // Leaves its line in the same log as the rebuildables, so a test can see where clipping falls
    // among the rebuild stages.
    class RecordingClipProvider : public ScriptObject, public IClipProvider
    {
        TARVO_CLASS_NAMED(RecordingClipProvider, ScriptObject, "RecordingClipProvider", "UICoreTests", "UICoreTests.dll", IClipProvider)
    public:
        void PerformClipping() override { Log().push_back("clipping"); }
    };

    // A graphic that builds through the vertex helper.
    class HelperGraphic : public Graphic
    {
        TARVO_CLASS_NAMED(HelperGraphic, Graphic, "HelperGraphic", "UICoreTests", "UICoreTests.dll")
    public:
        void Ctor() { m_UseLegacyMeshGeneration = false; }
    };

    inline void EnsureCoreTestClassesRegistered()
    {
        // The static initialiser runs the registration once per process, however many cases call
        // this. The error count is kept, so a failed registration fails each later case too and
        // not just the first.
        static const int32_t s_Errors = [] {
            ScriptRegistration r("UICoreTests.dll");
            r.Class<RecordingLogHandler>("UICoreTests", "RecordingLogHandler");
            r.Class<RecordingRebuildable>("UICoreTests", "RecordingRebuildable");
            r.Class<RecordingClipProvider>("UICoreTests", "RecordingClipProvider");
            r.Class<HelperGraphic>("UICoreTests", "HelperGraphic");
            MonoScript::CreateForClass(HelperGraphic::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class UICoreTest : public UIEventTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes up first and comes down last, so the registry and logger work
            // runs inside its frame.
            UIEventTest::SetUp();
            EnsureCoreTestClassesRegistered();
            ResetRegistries();
            Logged().clear();
            // Read before the swap; afterwards it would be the recording handler, and TearDown
            // would leave that one installed.
            m_SavedHandler = TE::Debug::GetLogger()->get_logHandler();
            TE::Debug::GetLogger()->set_logHandler(New<RecordingLogHandler>());
        }

        void TearDown() override
        {
            TE::Debug::GetLogger()->set_logHandler(m_SavedHandler.Get());
            // Drops what the case left queued or registered, so the singletons do not carry its
            // elements into the next test.
            ResetRegistries();
            UIEventTest::TearDown();
        }

        static void ResetRegistries()
        {
            // Empties the lists in place without running the rebuilds queued in them.
            Ref<CanvasRebuildRegistry> registry = CanvasRebuildRegistry::get_instance();
            registry->m_LayoutQueue->Clear();
            registry->m_GraphicQueue->Clear();
            ClipProviderRegistry::get_instance()->m_Providers->Clear();
            CanvasGraphicRegistry::get_instance()->m_Graphics->Clear();
        }

        // Only builds the double; the test queues it itself. Without an owner, get_transform
        // returns null.
        Ref<RecordingRebuildable> Element(const char* name, const Ref<TE::Transform>& owner = nullptr)
        {
            Ref<RecordingRebuildable> element = New<RecordingRebuildable>();
            element->name = name;
            element->owner = owner;
            return element;
        }

        // An overlay canvas root with a rect transform.
        Ref<TE::Canvas> MakeCanvas(const char* name)
        {
            Ref<TE::GameObject> root = MakeGameObject(name);
            root->AddComponent<TE::RectTransform>();
            return root->AddComponent<TE::Canvas>();
        }

        // A child with a rect transform (size w × h) and a canvas renderer.
        Ref<TE::GameObject> MakeElement(const char* name, const Ref<TE::GameObject>& parent, float w = 100, float h = 100)
        {
            Ref<TE::GameObject> child = New<TE::GameObject>(GameTests::Text(name));
            Ref<TE::RectTransform> rect = child->AddComponent<TE::RectTransform>();
            child->AddComponent<TE::CanvasRenderer>();
            rect->SetParent(parent->get_transform(), false);
            rect->set_sizeDelta(TE::Vector2(w, h));
            return child;
        }

        // Runs the update by hand, so a test decides when queued work is done and can look at the
        // queues before and after.
        static void TakeRegistryPass() { CanvasRebuildRegistry::get_instance()->PerformUpdate(); }

        // Adds up the comparison results as 0 or 1: two warnings among five entries count as 2.
        static int32_t CountLogged(TE::LogType type)
        {
            int32_t count = 0;
            for (const LoggedEntry& entry : Logged())
                count += entry.type == type;
            return count;
        }

        static inline StaticRef<TE::ILogHandler> m_SavedHandler;
    };
}
