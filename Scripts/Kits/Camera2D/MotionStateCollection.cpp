/*
 * Keeps motion states in a list for their order and in a dictionary for finding them by source.
 * Register asks a component for its state and passes it to Insert, which makes all its checks
 * before it touches either container. The read-only class forwards reads to a wrapped collection
 * and raises on changes.
 */
#include "Scripts/Kits/Camera2D/MotionStateCollection.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace Camera2DKit
{
    namespace
    {
        // The limit itself is allowed. With three states Insert passes 3 and accepts 0 to 3, while
        // RemoveAt passes 2 and accepts 0 to 2; on an empty collection RemoveAt passes -1, so
        // every index is refused.
        void CheckStateIndex(int32_t index, int32_t limit)
        {
            if (index < 0 || index > limit)
                RaiseKitArgumentError<ArgumentOutOfRangeException>(KitTexts::kStateIndexOutOfRange, KitTexts::kIndexParameter);
        }
    }

    void MotionStateCollection::Ctor(const Ref<TarvoEngine::Object>& inOwner)
    {
        owner = inOwner;
        states = New<List<Ref<MotionState>>>();
        bySource = New<Dictionary<Ref<ScriptObject>, Ref<MotionState>>>();
    }

    Ref<MotionState> MotionStateCollection::get_Item(int32_t index) { return states->get_Item(index); }

    int32_t MotionStateCollection::IndexOf(const Ref<MotionState>& state)
    {
        return state ? states->IndexOf(state) : -1;
    }

    Ref<MotionState> MotionStateCollection::Lookup(const Ref<IMotionComponent>& component)
    {
        if (!component)
            RaiseArgumentNullException(KitTexts::kComponentParameter);
        // Stays null when the component has no state here, so callers must test the result.
        Ref<MotionState> state;
        bySource->TryGetValue(As<ScriptObject>(component), state);
        return state;
    }

    void MotionStateCollection::CopyTo(const Ref<Array<Ref<MotionState>>>& array, int32_t index)
    {
        if (!array)
            RaiseArgumentNullException("array");
        // The sum is taken in 64 bits because an index near the int32_t maximum plus the count
        // would overflow and could pass the test.
        if (index < 0 || int64_t(index) + get_Count() > array->GetLength())
            RaiseKitArgumentError<ArgumentOutOfRangeException>(KitTexts::kStateIndexOutOfRange, KitTexts::kIndexParameter);
        for (int32_t i = 0; i < get_Count(); ++i)
            array->Set(index + i, states->get_Item(i));
    }

    Ref<MotionState> MotionStateCollection::Register(const Ref<IMotionComponent>& component)
    {
        if (!component)
            RaiseArgumentNullException(KitTexts::kComponentParameter);
        // CreateState runs before Insert checks for a duplicate, so a component that is already
        // registered still creates a state, which is then refused.
        Ref<MotionState> state = component->CreateState(Cast<PixelCamera>(owner));
        Insert(get_Count(), state);
        return state;
    }

    void MotionStateCollection::Insert(int32_t index, const Ref<MotionState>& state)
    {
        CheckStateIndex(index, get_Count());
        if (!state)
            RaiseArgumentNullException(KitTexts::kStateParameter);
        if (CameraKitChecks::IsNullOrDestroyed(state->owner) || !state->source)
            RaiseKitArgumentError<ArgumentException>(KitTexts::kStateWithoutOwnerOrSource, KitTexts::kStateParameter);
        // The source is an interface reference, so it is converted to ScriptObject to serve as the
        // key; Lookup and the removals convert it the same way.
        Ref<ScriptObject> key = As<ScriptObject>(state->source);
        if (bySource->ContainsKey(key))
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kDuplicateMotionState)));
        states->Insert(index, state);
        bySource->Add(key, state);
    }

    bool MotionStateCollection::Remove(const Ref<MotionState>& state)
    {
        if (!state)
            RaiseArgumentNullException(KitTexts::kStateParameter);
        if (!bySource->Remove(As<ScriptObject>(state->source)))
            return false;
        states->Remove(state);
        return true;
    }

    void MotionStateCollection::RemoveAt(int32_t index)
    {
        CheckStateIndex(index, get_Count() - 1);
        // Must come before the list removal: afterwards this index would name the next state, or
        // none.
        bySource->Remove(As<ScriptObject>(states->get_Item(index)->source));
        states->RemoveAt(index);
    }

    void MotionStateCollection::Clear()
    {
        states->Clear();
        bySource->Clear();
    }

    void ReadOnlyMotionStateCollection::Ctor(const Ref<MotionStateCollection>& wrapped) { collection = wrapped; }

    void ReadOnlyMotionStateCollection::RaiseReadOnly()
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kMotionStatesReadOnly)));
    }
}
