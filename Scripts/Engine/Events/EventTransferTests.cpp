// What the script data serializer walks in an event: the serialized
// listeners with their arguments and the event's type name, framed by the
// serialization callbacks; never the calls built from them.
#include <string>
#include <vector>
#include "Runtime/Scripting/ScriptTransferTestSupport.h"
#include "Scripts/Engine/Events/TarvoEvent.h"

namespace EventTransferTests
{
    using namespace ScriptTransferTests;
    using namespace TarvoEngine::Events;

    void TextTransfer(const ScriptTransferCommand&, ScriptTransferState&) {}

    class EventTransferTest : public ScriptTransferFixture
    {
    protected:
        void SetUp() override
        {
            ScriptTransferFixture::SetUp();
            const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
            for (const ScriptClass* klass : { corlib.string, corlib.single, corlib.boolean })
                m_Table.entries.push_back({ klass, &TextTransfer, nullptr, 0, 0 });
        }
    };

    TEST_F(EventTransferTest, TheSerializerWalksTheListenersAndTheTypeNameOnly)
    {
        const ScriptTransferCommandList list = Build(TarvoEvent<int32_t>::StaticClass(), kScriptTransferStreamedRead);
        std::vector<std::string> names;
        for (const ScriptTransferCommand& command : list.commands)
            names.push_back(command.descriptor.name != nullptr ? command.descriptor.name : command.isBefore ? "<before>" : command.isAfter ? "<after>" : "<?>");
        // The event's and each argument's callbacks frame their fields.
        EXPECT_EQ((std::vector<std::string>{ "<before>", "m_SerializedListeners", "m_Entries", "m_TargetObject", "m_Method", "m_ArgumentMode", "m_Argument",
                      "<before>", "m_ObjectArg", "m_ObjectArgTypeName", "m_IntArg", "m_FloatArg", "m_StringArg", "m_BoolArg", "<after>", "m_State",
                      "m_EventTypeName", "<after>" }),
            names);
    }
}
