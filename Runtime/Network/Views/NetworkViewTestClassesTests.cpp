// The classes the network tests register before the type table is built.
#include "Runtime/Network/Views/NetworkViewTestSupport.h"

void RegisterTestClasses()
{
    RegisterTestNetworkViewClass();
}
