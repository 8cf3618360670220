/*
 * Adds lightmap settings to the writer at the caller's local ID, linked to the light probes if
 * given. If the class is not registered, nothing is added and the result is still true; false
 * means that making the object failed.
 */
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/DataBuilder/DataBuilderParts.h"

bool AddSampleLightmapSettings(SampleObjects& objects, SerializedFileWriter& writer, int64_t localID, Object* lightProbes)
{
    if (TypeRecords::LightmapSettings.factory == nullptr)
        return true;
    LightmapSettings* settings = objects.Make<LightmapSettings>(TypeRecords::LightmapSettings);
    if (settings == nullptr)
        return false;
    if (lightProbes != nullptr)
        settings->m_LightProbes = PPtr<Object>(lightProbes->GetInstanceID());
    writer.AddObject(*settings, localID);
    return true;
}
