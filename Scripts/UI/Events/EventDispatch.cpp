/*
 * Builds the error texts and log entries that the dispatch templates need, decides whether a
 * component is active enough to receive, and lists an object with its ancestors. None of this
 * depends on the receiver kind, so the templates share one copy of it. Nothing is kept between
 * calls.
 */
#include "Scripts/UI/Events/EventDispatch.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoUI
{
    namespace EventDispatchSupport
    {
        namespace
        {
            Ref<String> ClassName(const ScriptClass* klass) { return String::NewFromUTF8(klass->name); }
        }

        Ref<String> WrongRecordMessage(const ScriptClass* found, const ScriptClass* expected)
        {
            return Strings::Format(String::NewFromUTF8(UITexts::kWrongEventRecord), ClassName(found), ClassName(expected));
        }

        Ref<String> WrongReceiverMessage(const ScriptClass* expected, const ScriptClass* found)
        {
            return Strings::Format(String::NewFromUTF8(UITexts::kWrongReceiverType), ClassName(expected), ClassName(found));
        }

        void LogReceiverException(const Ref<::Exception>& exception)
        {
            TarvoEngine::Debug::LogException(exception);
        }

        void LogWrongReceiver(const ScriptClass* expected, const ScriptClass* found)
        {
            // The cast error goes in as the inner exception, under a message that names both
            // classes.
            Ref<::Exception> error = New<::Exception>(WrongReceiverMessage(expected, found), New<InvalidCastException>());
            TarvoEngine::Debug::LogException(error);
        }

        // A component that is not a Behaviour has no enabled state to ask for, so it counts as
        // active.
        bool IsActiveReceiver(const Ref<TarvoEngine::Component>& component)
        {
            Ref<TarvoEngine::Behaviour> behaviour = As<TarvoEngine::Behaviour>(component);
            return behaviour.IsNull() || behaviour->get_isActiveAndEnabled();
        }
    }

    void EventDispatch::BuildParentChain(const Ref<TarvoEngine::GameObject>& root, const Ref<List<Ref<TarvoEngine::Transform>>>& chain)
    {
        // Clearing comes before the null test, so a null root leaves an empty chain and not the
        // list's old entries.
        chain->Clear();
        if (root == nullptr)
            return;
        for (Ref<TarvoEngine::Transform> t = root->get_transform(); t != nullptr; t = t->get_parent())
            chain->Add(t);
    }
}
