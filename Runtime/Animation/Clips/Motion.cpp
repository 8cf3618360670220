/*
 * Keeps a motion's users informed of its end and derives its apparent speed from averages that
 * subclasses supply.
 */
#include "Runtime/Animation/Clips/Motion.h"

#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

Motion::Motion(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_UserList(this)
{
}

const TypeRecord* Motion::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Motion::GetStaticTypeRecord()
{
    return &TypeRecords::Motion;
}

void Motion::CleanupBeforeDestroy()
{
    // Sent before Clear, which would leave nobody on the list to receive it.
    m_UserList.SendMessage(EngineMessages::OnDidDeleteMotion);
    m_UserList.Clear();
    NamedObject::CleanupBeforeDestroy();
}

float Motion::GetApparentSpeed() const
{
    // With speed 2 and angular speed 1 the result is 2 x (1 + 0.25) = 2.5.
    const double halfAngular = double(GetAverageAngularSpeed()) * 0.5;
    return float(double(Magnitude(GetAverageSpeed())) * (1.0 + halfAngular * halfAngular));
}

void Motion::AddObjectUser(UserLinkList& user)
{
    m_UserList.AddUser(user);
}

void RegisterMotionClass()
{
    SetClassFactory(TypeRecords::Motion, &AbstractObjectFactory, sizeof(Motion));
}
