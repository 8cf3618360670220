#pragma once
// References the settings hold to classes whose modules are not part of this
// library (textures, sprites).
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"

typedef PPtr<ReferencedClass<TypeRecords::Texture2D> > Texture2DReference;
typedef PPtr<ReferencedClass<TypeRecords::Sprite> > SpriteReference;
