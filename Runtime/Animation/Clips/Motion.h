#pragma once
// Motion (class ID 207, abstract): what the animator plays, a clip or a
// blend tree. It keeps the list of its users (controllers, their playables)
// and tells them when it changes or dies.
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Player/Utilities/UserLinkList.h"

class Motion : public NamedObject
{
public:
    Motion(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Sends "OnDidDeleteMotion" to the users, then unlinks them.
    void CleanupBeforeDestroy() override;

    virtual float GetLength() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    // |average speed| x (1 + (average angular speed / 2)^2).
    virtual float GetApparentSpeed() const;
    virtual bool IsHumanMotion() const = 0;
    virtual bool IsLooping() const = 0;
    virtual bool IsLegacy() const = 0;
    // Links the two user lists both ways.
    virtual void AddObjectUser(UserLinkList& user);

    UserLinkList& GetUserList() { return m_UserList; }

protected:
    UserLinkList m_UserList;
};

void RegisterMotionClass();
