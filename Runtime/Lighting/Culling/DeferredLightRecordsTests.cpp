// The deferred loops' view of a cull's lights: the visible ones only, the
// main light first, each with its colour, matrix, cookie and keywords.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Culling/DeferredLightRecords.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Adds a light of the given type and returns its index. The list takes over the reference from
// CreateSharedLightData, so nothing here releases it.
int32_t AddLight(CameraLightList& list, int32_t type, bool visible, float range)
{
    SharedLightData* data = CreateSharedLightData(kMemRenderer);
    ResetLightData(*data);
    data->m_Type = type;
    data->m_Range = range;
    data->worldToLocal.SetTranslate(Vector3f(-1, 0, 0));
    // Called once the fields above are set, so that values derived from them are up to date.
    RefreshLightData(*data);
    CameraLight light = {};
    light.lightData = data;
    light.type = type;
    light.visible = visible;
    // A light here is either visible or fading, and GetDeferredLights skips the fading ones.
    light.fading = !visible;
    light.cullingMask = ~0u;
    light.shadowIndex = -1;
    list.lights.push_back(light);
    return int32_t(list.lights.size()) - 1;
}

// The test makes its list with plain new, so it needs plain delete rather than the labelled
// release.
void FreeList(void* list) { delete static_cast<CameraLightList*>(list); }
}

TEST(DeferredLightRecords, VisibleLightsWithTheirMatricesAndKeywords)
{
    CullResults results;
    DeferredLightsView view;
    // Results without a list must give an empty view.
    GetDeferredLights(results, view);
    EXPECT_EQ(0, view.count);
    EXPECT_EQ(-1, view.mainLight);

    CameraLightList* list = new CameraLightList(kMemTempAlloc);
    results.lights = list;
    results.releaseLights = &FreeList;
    // The directional light goes in first because the main light is taken to be record 0.
    AddLight(*list, kLightTypeDirectional, true, 10);
    AddLight(*list, kLightTypePoint, true, 4);
    AddLight(*list, kLightTypePoint, false, 4);
    list->hasMainLight = true;
    GetDeferredLights(results, view);
    ASSERT_EQ(2, view.count) << "the fading light is left out";
    EXPECT_EQ(0, view.mainLight);
    EXPECT_EQ(&list->lights[1], view.lights[1].light);
    EXPECT_EQ(kLightPoint, view.lights[1].info.type);
    // World x 5 becomes 5 - 1 = 4 in light space, and dividing by the range of 4 gives 1. The
    // directional light below keeps the plain 4.
    EXPECT_FLOAT_EQ(1, view.lights[1].worldToLight.MultiplyPoint3(Vector3f(5, 0, 0)).x) << "a point light's range maps to 1";
    EXPECT_FLOAT_EQ(4, view.lights[0].worldToLight.MultiplyPoint3(Vector3f(5, 0, 0)).x);
    EXPECT_EQ(0, view.lights[1].cookie);

    ShaderPassContext context;
    // Stands for a keyword left over from an earlier light, which the setup has to clear.
    context.keywords.Enable(GetKeywordIndex("SPOT"));
    SetupDeferredLightKeywords(context, view.lights[1]);
    EXPECT_TRUE(context.keywords.IsEnabled(GetKeywordIndex("POINT")));
    EXPECT_FALSE(context.keywords.IsEnabled(GetKeywordIndex("SPOT")));
    // Reuses the same context, so POINT from the call before must go off as DIRECTIONAL comes on.
    SetupDeferredLightKeywords(context, view.lights[0]);
    EXPECT_TRUE(context.keywords.IsEnabled(GetKeywordIndex("DIRECTIONAL")));
    EXPECT_FALSE(context.keywords.IsEnabled(GetKeywordIndex("POINT")));
}
