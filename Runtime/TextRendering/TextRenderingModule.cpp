#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/TextRendering/Font.h"

void RegisterTextRenderingClasses()
{
    RegisterFontClass();
}
