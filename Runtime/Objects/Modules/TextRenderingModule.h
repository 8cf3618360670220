#pragma once
// The seam to the text-rendering module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
namespace TextRendering
{
    class ITextRendering
    {
    public:
        virtual ~ITextRendering() = default;
        // Releases the font data before every object is destroyed.
        virtual void ReleaseFontData() {}
    };
}

TextRendering::ITextRendering* GetITextRendering();
// Installs (or, with null, removes) the module; main thread.
void SetITextRendering(TextRendering::ITextRendering* textRendering);
