/*
 * Implements a recording component that turns the render messages it receives into lines of one
 * shared list. Registration gives the type its class record, and InitializeClass then ties one
 * handler to four messages. When such a message arrives, the handler appends its name and the
 * GameObject's name, then runs the test's hook if one is set. The list and the hooks are shared by
 * all recorders, so tests must clear them between runs.
 */
#include "Runtime/Rendering/Camera/CameraRenderTestClasses.h"

#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

TypeRecord TarvoRenderMessageRecorder::s_TypeRecord;

namespace
{
// Drives both the mask and the registration, so the two cannot disagree.
const MessageIdentifier* const kRecordedRenderMessages[] = { &EngineMessages::OnPreCull, &EngineMessages::OnWillRenderObject, &EngineMessages::OnPreRender,
    &EngineMessages::OnPostRender };

void RecordRenderMessage(Object* receiver, int32_t messageIndex, const MessageData&)
{
    TarvoRenderMessageRecorder& recorder = *static_cast<TarvoRenderMessageRecorder*>(receiver);
    const MessageIdentifier* message = GetMessageByIndex(messageIndex);
    const GameObject* gameObject = recorder.GetGameObject();
    TarvoRenderMessageRecorder::Record().push_back(std::string(message != nullptr ? message->name : "?") + " " + (gameObject != nullptr ? gameObject->GetName() : ""));
    // The hook runs after the line is stored, so whatever the hook causes is recorded behind the
    // message itself.
    if (message == &EngineMessages::OnPreRender && TarvoRenderMessageRecorder::PreRenderHook())
        TarvoRenderMessageRecorder::PreRenderHook()(recorder);
    if (message == &EngineMessages::OnPostRender && TarvoRenderMessageRecorder::PostRenderHook())
        TarvoRenderMessageRecorder::PostRenderHook()(recorder);
}
}

std::vector<std::string>& TarvoRenderMessageRecorder::Record()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<std::string> record;
    return record;
}

std::function<void(TarvoRenderMessageRecorder&)>& TarvoRenderMessageRecorder::PreRenderHook()
{
    static std::function<void(TarvoRenderMessageRecorder&)> hook;
    return hook;
}

std::function<void(TarvoRenderMessageRecorder&)>& TarvoRenderMessageRecorder::PostRenderHook()
{
    static std::function<void(TarvoRenderMessageRecorder&)> hook;
    return hook;
}

uint32_t TarvoRenderMessageRecorder::GetMessageMask() const
{
    uint32_t mask = 0;
    // One bit for each message: index 5 sets 0x20. An index outside 0 to 31 has no bit and is left
    // out, since shifting by it would be undefined.
    for (const MessageIdentifier* message : kRecordedRenderMessages)
        if (message->messageIndex >= 0 && message->messageIndex < 32)
            mask |= 1u << message->messageIndex;
    return mask;
}

void TarvoRenderMessageRecorder::InitializeClass()
{
    for (const MessageIdentifier* message : kRecordedRenderMessages)
        GetMessageHandler().RegisterMessageCallback(s_TypeRecord, *message, &RecordRenderMessage, nullptr);
}

void RegisterCameraRenderTestClasses()
{
    RegisterTestClass<TarvoRenderMessageRecorder>(TarvoRenderMessageRecorder::s_TypeRecord, TypeRecords::Behaviour, "TarvoRenderMessageRecorder", 90411,
        &TarvoRenderMessageRecorder::InitializeClass);
}
