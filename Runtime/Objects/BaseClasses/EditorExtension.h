#pragma once
// EditorExtension: the empty abstract base between Object and GameObject,
// Component and NamedObject.
#include "Runtime/Objects/BaseClasses/Object.h"

class EditorExtension : public Object
{
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode);
    ~EditorExtension() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
};
