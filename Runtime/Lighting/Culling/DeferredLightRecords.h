#pragma once
// The cull's visible lights as the deferred loops draw them, made once per
// cull on the main thread and kept with the cull's light list.
class CullResults;
struct DeferredLight;
struct DeferredLightsView;
struct ShaderPassContext;

void GetDeferredLights(const CullResults& results, DeferredLightsView& out);
// The light's type and cookie keywords; the shadow-mask keyword for a light
// mixed with a shadow mask.
void SetupDeferredLightKeywords(ShaderPassContext& context, const DeferredLight& light);
