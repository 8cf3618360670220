#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Tests/Support/LogSink.h"

namespace
{
typedef CallbackArray<int> IntCallbacks;

// What ran, in order: a tag per function (user data callbacks add their
// user data) and the argument.
std::vector<int> s_Calls;
IntCallbacks* s_Array = nullptr;

void First(int value) { s_Calls.push_back(100 + value); }
void Second(int value) { s_Calls.push_back(200 + value); }
void Third(int value) { s_Calls.push_back(300 + value); }
void WithUserData(const void* userData, int value) { s_Calls.push_back(*static_cast<const int*>(userData) + value); }
void RegistersThird(int value)
{
    s_Calls.push_back(400 + value);
    s_Array->Register(&Third);
}
void UnregistersItself(int value)
{
    s_Calls.push_back(500 + value);
    s_Array->Unregister(&UnregistersItself);
}

class CallbackArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Array = &m_Array;
    }
    void TearDown() override { s_Array = nullptr; }

    std::vector<int> InvokeWith(int value)
    {
        s_Calls.clear();
        m_Array.Invoke(value);
        return s_Calls;
    }

    IntCallbacks m_Array;
};

TEST_F(CallbackArrayTest, EmptyArrayInvokesNothing)
{
    EXPECT_TRUE(InvokeWith(1).empty());
    EXPECT_EQ(0u, m_Array.GetNumRegistered());
}

TEST_F(CallbackArrayTest, RegistrationBeyondCapacityIsLoggedAndDropped)
{
    for (int i = 0; i < kMaxCallback; ++i)
        m_Array.Register(&First);
    LogCapture log;
    m_Array.Register(&Second);
    log.ExpectMessage("Callback registration failed. Increase kMaxCallback.", kLogTypeError);
    EXPECT_EQ(64u, m_Array.GetNumRegistered());
    EXPECT_EQ(std::vector<int>(64, 101), InvokeWith(1));
}

TEST_F(CallbackArrayTest, SameFunctionRunsPerRegistrationAndUnregisterRemovesFirstMatch)
{
    const int tagA = 10, tagB = 20;
    m_Array.Register(nullptr, &WithUserData, &tagA);
    m_Array.Register(&First);
    m_Array.Register(nullptr, &WithUserData, &tagA);
    m_Array.Register(nullptr, &WithUserData, &tagB);
    EXPECT_EQ((std::vector<int>{ 11, 101, 11, 21 }), InvokeWith(1));

    m_Array.Unregister(&WithUserData, &tagA);
    EXPECT_EQ((std::vector<int>{ 101, 11, 21 }), InvokeWith(1));
}

TEST_F(CallbackArrayTest, UserDataCallbackIsFoundOnlyWithItsUserData)
{
    const int tag = 10, other = 10;
    m_Array.Register(nullptr, &WithUserData, &tag);
    m_Array.Unregister(&WithUserData, &other);
    m_Array.Unregister(&WithUserData, nullptr);
    EXPECT_EQ(1u, m_Array.GetNumRegistered());
    m_Array.Unregister(&WithUserData, &tag);
    EXPECT_EQ(0u, m_Array.GetNumRegistered());
}

TEST_F(CallbackArrayTest, PlainCallbackKeepsItsUserDataForMatching)
{
    int tag = 0;
    m_Array.Register(&First, nullptr, &tag);
    m_Array.Unregister(&First);
    EXPECT_EQ(1u, m_Array.GetNumRegistered());
    m_Array.Unregister(&First, &tag);
    EXPECT_EQ(0u, m_Array.GetNumRegistered());
}

TEST_F(CallbackArrayTest, CallbackRegisteredDuringInvokeRunsInTheSamePass)
{
    m_Array.Register(&RegistersThird);
    m_Array.Register(&First);
    EXPECT_EQ((std::vector<int>{ 401, 101, 301 }), InvokeWith(1));
}

// Specified behaviour: the walk goes on at the next index, so the entry that
// moved into the freed place is skipped for this pass.
TEST_F(CallbackArrayTest, UnregisteringTheCurrentEntrySkipsTheNextOneInThatPass)
{
    m_Array.Register(&First);
    m_Array.Register(&UnregistersItself);
    m_Array.Register(&Second);
    m_Array.Register(&Third);
    EXPECT_EQ((std::vector<int>{ 101, 501, 301 }), InvokeWith(1));
    EXPECT_EQ((std::vector<int>{ 101, 201, 301 }), InvokeWith(1));
}
}
