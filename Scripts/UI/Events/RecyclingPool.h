/*
 * Get takes the most recently released element, or makes a new one when the stack is empty, and
 * Release puts it back. Between calls m_Stack and m_OnStack hold the same elements: the stack
 * gives the order, the set a quick membership test.
 */
#pragma once
// "TarvoUI.RecyclingPool`1": a stack of reusable objects with optional
// actions on hand-out and return. The pool knows every element on its stack
// by identity, so a repeated release is reported however many other
// returns came between, and dropped: one object is never handed to two
// users.
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // E is the element's class; elements are Ref<E>, made with E's
    // parameterless constructor.
    template<class E>
    class RecyclingPool : public ScriptObject
    {
        TARVO_GENERIC_CLASS(RecyclingPool, ScriptObject, "RecyclingPool", UITexts::kUINamespace, UITexts::kUIImage, E)
    public:
        // Either action may be null; Get and Release then skip it.
        void Ctor(const Ref<Action<Ref<E>>>& onGet, const Ref<Action<Ref<E>>>& onRelease)
        {
            m_Stack = New<Stack<Ref<E>>>();
            m_OnStack = New<HashSet<Ref<E>>>();
            m_OnGet = onGet;
            m_OnRelease = onRelease;
        }

        int32_t get_countAll() const { return m_CountAll; }
        int32_t get_countInactive() { return m_Stack->get_Count(); }
        // Elements handed out and not yet returned: with 3 made and 1 on the stack, 2 are active.
        int32_t get_countActive() { return m_CountAll - get_countInactive(); }

        Ref<E> Get()
        {
            Ref<E> element;
            if (m_Stack->get_Count() == 0)
            {
                element = New<E>();
                // Counts elements ever made; it does not go down on release.
                ++m_CountAll;
            }
            else
            {
                element = m_Stack->Pop();
                // Has to accompany the Pop, or the next Release of this element would be refused
                // as a repeat.
                m_OnStack->Remove(element);
            }
            // Runs for new and reused elements alike, once the element is off the stack.
            if (!m_OnGet.IsNull())
                m_OnGet->Invoke(element);
            return element;
        }

        void Release(const Ref<E>& element)
        {
            // Checked before the release action, so a repeated release neither runs that action
            // again nor pushes the element twice.
            if (m_OnStack->Contains(element))
            {
                TarvoEngine::Debug::LogError(String::NewFromUTF8(UITexts::kPoolRepeatedRelease));
                return;
            }
            if (!m_OnRelease.IsNull())
                m_OnRelease->Invoke(element);
            // The element becomes available only after the release action has finished with it.
            m_Stack->Push(element);
            m_OnStack->Add(element);
        }

        static void RegisterScriptMembers(ScriptClassBuilder<RecyclingPool>& b)
        {
            // The two collections and two actions are registered as init-only, since they are
            // assigned only in Ctor. The counter changes later, so it lacks that flag, and it is
            // registered under a name different from its C++ member.
            b.Field("m_Stack", &RecyclingPool::m_Stack, kFieldPrivate | kFieldInitOnly)
                .Field("m_OnStack", &RecyclingPool::m_OnStack, kFieldPrivate | kFieldInitOnly)
                .Field("m_OnGet", &RecyclingPool::m_OnGet, kFieldPrivate | kFieldInitOnly)
                .Field("m_OnRelease", &RecyclingPool::m_OnRelease, kFieldPrivate | kFieldInitOnly)
                .Field("countAll", &RecyclingPool::m_CountAll, kFieldPrivate)
                .template Method<&RecyclingPool::get_countAll>("get_countAll")
                .template Method<&RecyclingPool::get_countInactive>("get_countInactive")
                .template Method<&RecyclingPool::get_countActive>("get_countActive")
                .template Method<&RecyclingPool::Get>("Get")
                .template Method<&RecyclingPool::Release>("Release");
        }

    private:
        Ref<Stack<Ref<E>>> m_Stack;
        Ref<HashSet<Ref<E>>> m_OnStack;
        Ref<Action<Ref<E>>> m_OnGet;
        Ref<Action<Ref<E>>> m_OnRelease;
        int32_t m_CountAll = 0;
    };
}
