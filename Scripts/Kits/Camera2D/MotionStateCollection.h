/*
 * Declares one contract with two implementations: a collection that can be changed and a view that
 * forwards reads to it. The first pairs an ordered list with a dictionary keyed by source, which
 * is how it refuses a second state for a source. The view holds no states of its own, so it shows
 * later changes to the wrapped collection at once. Both expose ItemType, GetVersion and Advance,
 * and the view passes the latter two through to the collection, which takes them from its list.
 */
#pragma once
// "Camera2DKit.MotionStateCollection": a pixel camera's motion states in
// pipeline order, keyed by the component that owns each, and
// "ReadOnlyMotionStateCollection", its view that refuses every change.
// Both are enumerable in list order and share the kit's collection contract
// "IMotionStateCollection".
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Kits/Camera2D/MotionState.h"

namespace Camera2DKit
{
    // Holds the changing methods as well as the reading ones, so a caller with only this interface
    // should ask get_IsReadOnly before changing anything.
    class IMotionStateCollection
    {
        TARVO_INTERFACE(IMotionStateCollection)
    public:
        virtual int32_t get_Count() = 0;
        virtual Ref<MotionState> get_Item(int32_t index) = 0;
        virtual bool get_IsReadOnly() = 0;
        virtual bool Contains(const Ref<MotionState>& state) = 0;
        // Gives -1 for a null state as well as for one that is not in the list.
        virtual int32_t IndexOf(const Ref<MotionState>& state) = 0;
        // Returns null when the component has no state, but raises when the component itself is
        // null.
        virtual Ref<MotionState> Lookup(const Ref<IMotionComponent>& component) = 0;
        // The array needs room for all states from index on; otherwise it raises before writing
        // anything.
        virtual void CopyTo(const Ref<Array<Ref<MotionState>>>& array, int32_t index) = 0;
        virtual void Add(const Ref<MotionState>& state) = 0;
        virtual Ref<MotionState> Register(const Ref<IMotionComponent>& component) = 0;
        virtual void Insert(int32_t index, const Ref<MotionState>& state) = 0;
        // Returns false when no state is registered for the given state's source; a null state
        // raises.
        virtual bool Remove(const Ref<MotionState>& state) = 0;
        virtual void RemoveAt(int32_t index) = 0;
        virtual void Clear() = 0;
    };

    // Order lives in the list and uniqueness in the dictionary, so code that edits one container
    // directly must edit the other too.
    class MotionStateCollection : public ScriptObject,
                                  public Generic::IEnumerable<Ref<MotionState>>,
                                  public ::IEnumerable,
                                  public ::ICollection,
                                  public IMotionStateCollection
    {
        TARVO_CLASS_NAMED(MotionStateCollection, ScriptObject, "MotionStateCollection", "Camera2DKit", KitTexts::kGameImage,
            Generic::IEnumerable<Ref<MotionState>>, ::IEnumerable, ::ICollection, IMotionStateCollection)
    public:
        using ItemType = Ref<MotionState>;
        TARVO_COLLECTION_ENUMERATION(MotionStateCollection)

    public:
        // Stores the owner unchecked; Register later casts it to PixelCamera to hand it to
        // CreateState.
        void Ctor(const Ref<TarvoEngine::Object>& owner);

        Ref<TarvoEngine::Object> get_Owner() const { return owner; }
        int32_t get_Count() override { return states->get_Count(); }
        // The index is not checked here but left to the list.
        Ref<MotionState> get_Item(int32_t index) override;
        bool get_IsReadOnly() override { return false; }
        // Searches the list through IndexOf, so a null state is simply not contained.
        bool Contains(const Ref<MotionState>& state) override { return IndexOf(state) >= 0; }
        int32_t IndexOf(const Ref<MotionState>& state) override;
        Ref<MotionState> Lookup(const Ref<IMotionComponent>& component) override;
        void CopyTo(const Ref<Array<Ref<MotionState>>>& array, int32_t index) override;
        // The current count is a valid insert index, so only Insert's checks on the state itself
        // can refuse the call.
        void Add(const Ref<MotionState>& state) override { Insert(get_Count(), state); }
        // The component's new state (CreateState with the owner), appended.
        Ref<MotionState> Register(const Ref<IMotionComponent>& component) override;
        // Refuses an index outside 0..Count, a null state, one without a live
        // owner or a source, and a second state for one source.
        void Insert(int32_t index, const Ref<MotionState>& state) override;
        bool Remove(const Ref<MotionState>& state) override;
        void RemoveAt(int32_t index) override;
        void Clear() override;

        int32_t GetVersion() const { return states->GetVersion(); }
        bool Advance(int32_t& cursor, ItemType& item) const { return states->Advance(cursor, item); }

        Ref<TarvoEngine::Object> owner;
        // Insertion index decides the order here, and enumeration follows it.
        Ref<List<Ref<MotionState>>> states;
        // Keyed by the source as a ScriptObject, with at most one state for each source.
        Ref<Dictionary<Ref<ScriptObject>, Ref<MotionState>>> bySource;
    };

    // Guards membership and order only: the states it returns are the same objects the wrapped
    // collection holds, so their setters still work.
    class ReadOnlyMotionStateCollection : public ScriptObject,
                                          public Generic::IEnumerable<Ref<MotionState>>,
                                          public ::IEnumerable,
                                          public ::ICollection,
                                          public IMotionStateCollection
    {
        TARVO_CLASS_NAMED(ReadOnlyMotionStateCollection, ScriptObject, "ReadOnlyMotionStateCollection", "Camera2DKit", KitTexts::kGameImage,
            Generic::IEnumerable<Ref<MotionState>>, ::IEnumerable, ::ICollection, IMotionStateCollection)
    public:
        using ItemType = Ref<MotionState>;
        TARVO_COLLECTION_ENUMERATION(ReadOnlyMotionStateCollection)

    public:
        // Keeps a reference to the collection rather than a copy; every read goes through it, so
        // it must not be null.
        void Ctor(const Ref<MotionStateCollection>& wrapped);

        int32_t get_Count() override { return collection->get_Count(); }
        Ref<MotionState> get_Item(int32_t index) override { return collection->get_Item(index); }
        bool get_IsReadOnly() override { return true; }
        bool Contains(const Ref<MotionState>& state) override { return collection->Contains(state); }
        int32_t IndexOf(const Ref<MotionState>& state) override { return collection->IndexOf(state); }
        Ref<MotionState> Lookup(const Ref<IMotionComponent>& component) override { return collection->Lookup(component); }
        void CopyTo(const Ref<Array<Ref<MotionState>>>& array, int32_t index) override { collection->CopyTo(array, index); }
        // Every change raises the same InvalidOperationException.
        void Add(const Ref<MotionState>&) override { RaiseReadOnly(); }
        Ref<MotionState> Register(const Ref<IMotionComponent>&) override { RaiseReadOnly(); }
        void Insert(int32_t, const Ref<MotionState>&) override { RaiseReadOnly(); }
        bool Remove(const Ref<MotionState>&) override { RaiseReadOnly(); }
        void RemoveAt(int32_t) override { RaiseReadOnly(); }
        void Clear() override { RaiseReadOnly(); }

        int32_t GetVersion() const { return collection->GetVersion(); }
        bool Advance(int32_t& cursor, ItemType& item) const { return collection->Advance(cursor, item); }

        Ref<MotionStateCollection> collection;

    private:
        // Being noreturn lets Register and Remove call it without a return statement after it.
        [[noreturn]] static void RaiseReadOnly();
    };
}
