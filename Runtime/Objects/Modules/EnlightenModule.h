#pragma once
// The seam to the real-time global-illumination module. Null until the
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // An animated emissive colour of a renderer's own property sheet, for
    // the real-time lighting.
    virtual void SetRendererEmissiveColor(Renderer&, const ColorRGBAf&) {}
};

IEnlighten* GetIEnlighten();
// Installs (or, with null, removes) the module; main thread.
void SetIEnlighten(IEnlighten* enlighten);
