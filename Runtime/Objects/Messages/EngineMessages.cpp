/*
 * Expands the message list twice, first to define one record per row and then to register each
 * record with the process-wide list.
 */
#include "Runtime/Objects/Messages/EngineMessages.h"

namespace MessageParameterTypes
{
    // constinit demands constant initial values, so no static constructor elsewhere can see these
    // records before they are set up.
    constinit TypeRecord CompositeCollider2D = MakeUnregisteredTypeRecord();
    constinit TypeRecord Joint2D = MakeUnregisteredTypeRecord();
    constinit TypeRecord SpriteTilingProperty = MakeUnregisteredTypeRecord();
}

namespace EngineMessages
{
#define TARVO_DEFINE_ENGINE_MESSAGE(name, options, parameterType, parameterClassName) \
    constinit MessageIdentifier name(#name, options, parameterType, parameterClassName);
    TARVO_ENGINE_MESSAGE_LIST(TARVO_DEFINE_ENGINE_MESSAGE)
#undef TARVO_DEFINE_ENGINE_MESSAGE
}

void RegisterEngineMessages()
{
#define TARVO_REGISTER_ENGINE_MESSAGE(name, ...) RegisterMessageIdentifier(EngineMessages::name);
    TARVO_ENGINE_MESSAGE_LIST(TARVO_REGISTER_ENGINE_MESSAGE)
#undef TARVO_REGISTER_ENGINE_MESSAGE
}
