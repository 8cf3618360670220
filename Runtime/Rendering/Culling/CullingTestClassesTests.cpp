/*
 * Registers the counting component and wires up its message: the mask says which message it
 * handles, and the registered callback adds one to the receiver's counter.
 */
#include "Runtime/Rendering/Culling/CullingTestClasses.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

TypeRecord TarvoWillRenderCounter::s_TypeRecord;

namespace
{
void CountWillRenderObject(Object* receiver, int32_t, const MessageData&)
{
    ++static_cast<TarvoWillRenderCounter*>(receiver)->willRenderObjectMessages;
}
}

uint32_t TarvoWillRenderCounter::GetMessageMask() const
{
    const int32_t index = EngineMessages::OnWillRenderObject.messageIndex;
    // An index outside 0 to 31 has no bit in the mask and would make the shift undefined, so it
    // yields 0. Index 3 yields 8.
    return index >= 0 && index < 32 ? 1u << index : 0u;
}

void TarvoWillRenderCounter::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnWillRenderObject, &CountWillRenderObject, nullptr);
}

void RegisterCullingTestClasses()
{
    RegisterTestClass<TarvoWillRenderCounter>(TarvoWillRenderCounter::s_TypeRecord, TypeRecords::Component, "TarvoWillRenderCounter", 90410,
        &TarvoWillRenderCounter::InitializeClass);
}
