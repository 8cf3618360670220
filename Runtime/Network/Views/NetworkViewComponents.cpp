/*
 * Keeps the one installed INetworkViewComponents pointer, null until set; the caller keeps
 * ownership of the object.
 */
#include "Runtime/Network/Views/NetworkViewComponents.h"

namespace
{
INetworkViewComponents* s_NetworkViewComponents = nullptr;
}

INetworkViewComponents* GetINetworkViewComponents()
{
    return s_NetworkViewComponents;
}

void SetINetworkViewComponents(INetworkViewComponents* components)
{
    s_NetworkViewComponents = components;
}
