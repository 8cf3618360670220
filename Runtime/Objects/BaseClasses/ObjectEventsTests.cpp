/*
 * Drives an object's event-callback list with listeners that log each call and can add or remove
 * listeners from inside it. The fixture makes one object per test, and its listeners share one
 * log, so a test can compare the exact order of calls. AddEvent puts new nodes at the head of the
 * list, so the log reads newest first. Whether a node was freed is read from the pool, by checking
 * which element it hands out next.
 */
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/ObjectEvents.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"

namespace
{
    // One registered callback: its name in the call log and what it does
    // besides logging.
    struct Listener
    {
        std::string name;
        std::vector<std::string>* log;
        // Removed from the object when called (may be this listener itself).
        Listener* removes = nullptr;
        // Added to the object when called, once.
        Listener* adds = nullptr;
    };

    // Logs before it touches the list, so a listener that removes itself still leaves its entry:
    // "adding" called with event 5 gives "adding 5".
    void OnEvent(void* userData, Object* object, int32_t eventType)
    {
        Listener* listener = static_cast<Listener*>(userData);
        listener->log->push_back(listener->name + " " + std::to_string(eventType));
        if (listener->removes != nullptr)
            object->RemoveEvent(&OnEvent, listener->removes);
        if (listener->adds != nullptr)
        {
            object->AddEvent(&OnEvent, listener->adds);
            // Cleared so that a second invocation does not register the same pair again.
            listener->adds = nullptr;
        }
    }

    class ObjectEvents : public testing::Test
    {
    protected:
        void SetUp() override
        {
            object = ProduceTestObject<TestObject>();
            ASSERT_NE(nullptr, object);
            ASSERT_NE(nullptr, GetObjectEventPool());
        }
        // Null is fine here: a test that destroys the object itself clears the pointer first.
        void TearDown() override { DestroySingleObject(object); }

        // The pool hands out its most recently freed element first: the
        // next node taken is this one.
        void* ReserveNextNode()
        {
            void* node = GetObjectEventPool()->AllocateOne();
            GetObjectEventPool()->Deallocate(node);
            return node;
        }
        bool IsNextNode(void* node)
        {
            // Taking the element and giving it straight back leaves the pool's order as it was, so
            // the check can be repeated.
            void* next = GetObjectEventPool()->AllocateOne();
            GetObjectEventPool()->Deallocate(next);
            return next == node;
        }

        // Lives until after TearDown, which raises the destruction event.
        Listener& MakeListener(const char* name)
        {
            listeners.push_back(Listener{ name, &log });
            return listeners.back();
        }

        std::vector<std::string> log;
        // A deque keeps references to its elements valid on push_back. The nodes' user data and
        // the removes and adds pointers rely on that; a vector would move the listeners.
        std::deque<Listener> listeners;
        TestObject* object = nullptr;
    };

    TEST_F(ObjectEvents, SelfRemovingCallbackRunsOnceAndAddedOnesWaitForTheNextCall)
    {
        Listener& added = MakeListener("added");
        Listener& selfRemoving = MakeListener("selfRemoving");
        selfRemoving.removes = &selfRemoving;
        Listener& adding = MakeListener("adding");
        adding.adds = &added;

        void* selfRemovingNode = ReserveNextNode();
        object->AddEvent(&OnEvent, &selfRemoving);
        object->AddEvent(&OnEvent, &adding);

        // The walk copies two nodes, adding and then selfRemoving. The node for added goes to the
        // head of the list during the walk, but not into that copy.
        object->InvokeEvent(5);
        EXPECT_EQ((std::vector<std::string>{ "adding 5", "selfRemoving 5" }), log);
        // During its own callback the node's count is 2. RemoveEvent brings it to 1 and the walk's
        // release to 0, which returns it to the pool.
        EXPECT_TRUE(IsNextNode(selfRemovingNode));
        EXPECT_FALSE(object->HasEvent(&OnEvent, &selfRemoving));

        log.clear();
        object->InvokeEvent(6);
        EXPECT_EQ((std::vector<std::string>{ "added 6", "adding 6" }), log);
    }

    // A callback that removes a later node relinks that node's neighbour:
    // the walk must still reach the node to free it.
    TEST_F(ObjectEvents, NodeRemovedByAnEarlierCallbackIsSkippedAndFreed)
    {
        Listener& removed = MakeListener("removed");
        Listener& remover = MakeListener("remover");
        remover.removes = &removed;

        void* removedNode = ReserveNextNode();
        object->AddEvent(&OnEvent, &removed);
        // Added last, so it is called first, while the node for removed is still ahead in the
        // walk.
        object->AddEvent(&OnEvent, &remover);

        object->InvokeEvent(1);
        EXPECT_EQ((std::vector<std::string>{ "remover 1" }), log);
        EXPECT_TRUE(IsNextNode(removedNode));
    }

    TEST_F(ObjectEvents, RemoveTakesTheFirstMatchingPairOnly)
    {
        Listener& first = MakeListener("first");
        Listener& second = MakeListener("second");
        object->AddEvent(&OnEvent, &first);
        object->AddEvent(&OnEvent, &first);
        // Same function but other user data: no node matches and the list stays unchanged.
        object->RemoveEvent(&OnEvent, &second);
        object->RemoveEvent(&OnEvent, &first);
        EXPECT_TRUE(object->HasEvent(&OnEvent, &first));
        EXPECT_FALSE(object->HasEvent(&OnEvent, &second));

        object->InvokeEvent(0);
        EXPECT_EQ((std::vector<std::string>{ "first 0" }), log);
    }

    TEST_F(ObjectEvents, DestructionRaisesEventTwoThenFreesTheNodes)
    {
        Listener& listener = MakeListener("listener");
        void* node = ReserveNextNode();
        object->AddEvent(&OnEvent, &listener);

        // InvokeEvent takes the node's count from 1 to 2 and back to 1; ReleaseAllEvents then
        // drops the list's own reference and frees it.
        DestroySingleObject(object);
        object = nullptr;
        EXPECT_EQ((std::vector<std::string>{ "listener 2" }), log);
        EXPECT_TRUE(IsNextNode(node));
    }
}
