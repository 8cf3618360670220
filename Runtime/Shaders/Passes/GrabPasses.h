#pragma once
// Grab passes as the pass application runs them. A grab pass draws nothing:
// it exposes what was rendered so far as a texture property ("_GrabTexture"
// or the pass's own name) to the passes after it. The textures come from the
// camera module (Runtime/Rendering/ShaderRendering/GrabTextures.h): at once through
// the rendering hooks, or prepared by a render loop into a map of sheets
// whose copies run when the passes are applied.
#include <cstdint>
#include <map>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

struct RenderSurfaceBase;

// One prepared grab: the sheet holds the grab name bound to the texture
// (scale (1, 1), offset (0, 0)); the copy goes from the rectangle of the
// current target into the surface.
class GrabPassSheet : public ShaderPropertySheet
{
public:
    enum Flags : int32_t
    {
        kDefaultName = 1 << 0,
        // The texture holds the grab already: no copy is needed.
        kGrabbed = 1 << 1
    };

    explicit GrabPassSheet(MemoryLabel label) : ShaderPropertySheet(label) {}
    bool HasExtraData() const override { return true; }

    RenderSurfaceBase* surface = nullptr;
    RectInt rect = {};
    int32_t flags = 0;
};

// The prepared grabs of one render loop by grab name; sheets and the map
// live under the map's label.
struct GrabPassMap
{
    explicit GrabPassMap(MemoryLabel mapLabel) : label(mapLabel) {}

    MemoryLabel label;
    std::map<int32_t, GrabPassSheet*> sheets;
};

GrabPassMap* CreateGrabMap(MemoryLabel label);
// Every sheet, then the map; null is ignored.
void DestroyGrabMap(GrabPassMap* map);

namespace Varnith
{
// The property id of "_GrabTexture"; -1 before the module's names are
// interned.
int32_t GetDefaultGrabName();
// Queues (or, once the name table exists, interns) "_GrabTexture".
void InitDefaultGrabName();
}
