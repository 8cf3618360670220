/*
 * Keeps the process's single touch router, null until one is set.
 */
#include "Platform/Host/HostTouchRouting.h"

namespace
{
    HostTouchRouter s_Router = nullptr;
}

void SetHostTouchRouter(HostTouchRouter router)
{
    s_Router = router;
}

HostTouchRouter GetHostTouchRouter()
{
    return s_Router;
}
