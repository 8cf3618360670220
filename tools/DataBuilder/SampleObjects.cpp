/*
 * Makes the engine objects that the sample data is built from and destroys them again when their
 * SampleObjects goes away. ProduceSampleObject creates one from its type record, Keep notes its
 * instance ID, and the destructor resolves each ID afresh, so the list holds no pointer that could
 * dangle.
 */
#include "tools/DataBuilder/DataBuilderParts.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

Object* ProduceSampleObject(const TypeRecord& type)
{
    Object* object = type.factory != nullptr ? Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault) : nullptr;
    if (object == nullptr)
    {
        ErrorString(FormatString("Sample data: no object of class %s (%d) can be made.", type.className, type.classID).c_str());
        return nullptr;
    }
    object->Reset();
    return object;
}

Object* SampleObjects::Keep(Object* object)
{
    // A null is passed through unrecorded, so a caller can wrap a creating call in Keep and test
    // the result once.
    if (object != nullptr)
        m_InstanceIDs.push_back(object->GetInstanceID());
    return object;
}

SampleObjects::~SampleObjects()
{
    // Newest first; objects gone with an earlier one are skipped.
    for (auto it = m_InstanceIDs.rbegin(); it != m_InstanceIDs.rend(); ++it)
        if (Object* object = InstanceIDToObject(*it))
            DestroyObjectImmediate(object);
}

bool WriteSampleFile(SerializedFileWriter& writer, dynamic_array<uint8_t>& bytes)
{
    // The writer's defaults are the sample data's format: version 17,
    // little-endian, generated type trees.
    return writer.WriteToBytes(bytes);
}
