#pragma once
// The seam to the real-time global-illumination module. Null until the
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
};

IEnlighten* GetIEnlighten();
// Installs (or, with null, removes) the module; main thread.
void SetIEnlighten(IEnlighten* enlighten);
