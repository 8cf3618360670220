#pragma once
// Which components of a game object are networked views, and the record
// each one carries. The view component lives outside the networking: the
// code that defines it installs this, and without it no component is a
// view (a clone's views then take no IDs).
#include "Runtime/Network/Views/NetworkView.h"

namespace Tarvo
{
class Component;
}

class INetworkViewComponents
{
public:
    virtual ~INetworkViewComponents() = default;
    // The component's view record; null when the component is no view.
    virtual NetworkView* GetView(Tarvo::Component& component) = 0;
};

INetworkViewComponents* GetINetworkViewComponents();
// Installs (or, with null, removes) the view components; main thread.
void SetINetworkViewComponents(INetworkViewComponents* components);
