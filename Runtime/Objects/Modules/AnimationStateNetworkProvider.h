#pragma once
// The seam through which the network layer reads and writes the state of
// legacy animations. Null until the animation module's initialise callback
// installs it and again after its cleanup callback; callers skip the step.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
// Installs (or, with null, removes) the provider; main thread.
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
