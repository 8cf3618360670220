#pragma once
// "TarvoUI.TweenDriver`1": runs one tween at a time for its owner on the
// owner's coroutines, one step per frame. Starting a tween stops the one
// running; an inactive owner gets the end value at once.
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // T is ColorTween or FloatTween.
    template<class T>
    class TweenDriver : public ScriptObject
    {
        TARVO_GENERIC_CLASS(TweenDriver, ScriptObject, "TweenDriver", UITexts::kUINamespace, UITexts::kUIImage, T)
    public:
        void Init(const Ref<TarvoEngine::MonoBehaviour>& coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

        void StartTween(T info)
        {
            if (m_CoroutineContainer == nullptr)
            {
                TarvoEngine::Debug::LogWarning(String::NewFromUTF8(UITexts::kTweenWithoutOwner));
                return;
            }
            StopTween();
            if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy())
            {
                info.TweenValue(1.0f);
                return;
            }
            m_Tween = Start(info);
            m_CoroutineContainer->StartCoroutine(m_Tween);
        }

        // The running (or finished) tween's coroutine stops.
        void StopTween()
        {
            if (m_Tween == nullptr)
                return;
            m_CoroutineContainer->StopCoroutine(m_Tween);
            m_Tween = nullptr;
        }

        // The steps of a copy of the tween: each frame a value advanced by
        // the frame's time, and the exact end value last.
        static Ref<IEnumerator> Start(T info)
        {
            if (!info.ValidTarget())
                co_return;
            float elapsed = 0.0f;
            while (elapsed < info.get_duration())
            {
                elapsed += info.get_ignoreTimeScale() ? TarvoEngine::Time::get_unscaledDeltaTime() : TarvoEngine::Time::get_deltaTime();
                info.TweenValue(TarvoEngine::Mathf::Clamp01(elapsed / info.get_duration()));
                co_yield nullptr;
            }
            info.TweenValue(1.0f);
        }

        static void RegisterScriptMembers(ScriptClassBuilder<TweenDriver>& b)
        {
            b.Field("m_CoroutineContainer", &TweenDriver::m_CoroutineContainer, kFieldPrivate)
                .Field("m_Tween", &TweenDriver::m_Tween, kFieldPrivate)
                .template Method<&TweenDriver::Init>("Init")
                .template Method<&TweenDriver::StartTween>("StartTween")
                .template Method<&TweenDriver::StopTween>("StopTween")
                .template Method<&TweenDriver::Start>("Start");
        }

        Ref<TarvoEngine::MonoBehaviour> m_CoroutineContainer;
        Ref<IEnumerator> m_Tween;
    };
}
