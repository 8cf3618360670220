/*
 * Runs the getter template against a bridge that links one wrapper to one object. The linked
 * wrapper must give that object back, while a null wrapper and an unknown one must both raise with
 * an empty message.
 */
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"

namespace
{
    struct RaisedNullReference
    {
        std::string message;
    };

    // One wrapper stands for one object; raising throws so the getter never
    // comes back, as in a script.
    class WrapperBridge : public InstalledTestScriptingBridge
    {
    public:
        Object* GetNativeObjectFromWrapper(ScriptingObjectPtr wrapper) override { return wrapper == linkedWrapper ? linkedObject : nullptr; }
        void RaiseNullException(const char* message) override { throw RaisedNullReference{ message }; }

        ScriptingObjectPtr linkedWrapper = nullptr;
        Object* linkedObject = nullptr;
    };
}

TEST(NativeObjectFromScript, AnswersTheWrappedObjectAndRaisesAnEmptyNullReferenceOtherwise)
{
    WrapperBridge bridge;
    // The two buffers only lend their addresses: the bridge and the getter compare and pass the
    // pointers on without reading through them.
    alignas(16) char wrapper[32] = {};
    alignas(16) char object[16] = {};
    bridge.linkedWrapper = reinterpret_cast<ScriptingObjectPtr>(wrapper);
    bridge.linkedObject = reinterpret_cast<Object*>(object);
    EXPECT_EQ(bridge.linkedObject, GetNativeObjectFromScript<Object>(bridge.linkedWrapper));

    // wrapper + 16 stays inside the 32-byte buffer, so it is a valid non-null address that still
    // differs from the linked one.
    for (ScriptingObjectPtr unlinked : { static_cast<ScriptingObjectPtr>(nullptr), reinterpret_cast<ScriptingObjectPtr>(wrapper + 16) })
    {
        try
        {
            GetNativeObjectFromScript<Object>(unlinked);
            ADD_FAILURE() << "the getter came back";
        }
        catch (const RaisedNullReference& raised)
        {
            EXPECT_EQ("", raised.message);
        }
    }
}
