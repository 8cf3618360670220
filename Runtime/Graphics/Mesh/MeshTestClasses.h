#pragma once
// A component for the mesh tests (class ID 90710, base Component),
// registered from the test executable's RegisterTestClasses: it records the
// mesh messages it receives, in order.
#include <string>
#include <vector>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Objects/GameObject/Component.h"

class MeshUserRecorder : public Tarvo::Component
{
public:
    MeshUserRecorder(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    std::vector<std::string> received;
    IntrusiveListOwnedNode<Tarvo::Component> meshNode;

private:
    friend void RegisterMeshTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterMeshTestClasses();
