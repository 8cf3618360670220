// The classes the whole-player tests' data holds beside the engine's, as
// the test build registers them: the probe-lit scene's light probes and the
// network fixture's view component. Runs before the type table is built.
#include "Runtime/Lighting/Probes/LightProbeTestSupport.h"
#include "Tests/PlayerTestBuild/NetworkTestView.h"

void RegisterTestClasses()
{
    RegisterTestLightProbeClass();
    RegisterNetworkTestViewClass();
}
