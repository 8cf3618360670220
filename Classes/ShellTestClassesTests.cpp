// The shell tests' classes and their registration. The file name ends in
// "Tests" so that it builds into the test executable only.
#include "Classes/ShellTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

TypeRecord PauseMessageLog::s_TypeRecord = MakeUnregisteredTypeRecord();

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterTestClass<PauseMessageLog>(PauseMessageLog::s_TypeRecord, TypeRecords::Component, "PauseMessageLog", 90800, [] {
        GetMessageHandler().RegisterMessageCallback(PauseMessageLog::s_TypeRecord, EngineMessages::OnApplicationPause,
            [](Object* receiver, int32_t, const MessageData& data) {
                static_cast<PauseMessageLog*>(receiver)->received.push_back(data.value.boolValue);
            },
            &TypeRecords::Bool);
    });
}
