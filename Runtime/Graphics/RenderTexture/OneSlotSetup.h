#pragma once
// The empty setup of one colour slot a render-target switch starts from.
#include <algorithm>
#include <iterator>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace OneSlotSetupFields
{
// Whether T takes twelve initializers; an aggregate takes one per field.
template<class T>
concept TakesTwelveInitializers = requires { T{ {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {} }; };
}

// Clears setup to one colour slot: every surface null, every action and
// every other field 0. Set field by field: value-initialising the whole
// record compiled to a string store whose start-up cost alone was about a
// tenth of a switch between two render textures.
inline void SetOneSlotSetup(RenderTargetSetup& setup)
{
    // A field added to the record must be cleared here too. The size alone
    // would not show a new byte or two (the record ends in two bytes of
    // padding), so the field count is checked as well: the record's eleven
    // fields take eleven initializers, never twelve.
    static_assert(sizeof(RenderTargetSetup) == 112, "a new setup field must be cleared here too");
    static_assert(!OneSlotSetupFields::TakesTwelveInitializers<RenderTargetSetup>, "a new setup field must be cleared here too");
    std::fill(std::begin(setup.color), std::end(setup.color), nullptr);
    setup.depth = nullptr;
    setup.colorCount = 1;
    setup.mipLevel = 0;
    setup.cubeFace = 0;
    setup.depthSlice = 0;
    setup.flags = 0;
    std::fill(std::begin(setup.colorLoadAction), std::end(setup.colorLoadAction), uint8_t(0));
    std::fill(std::begin(setup.colorStoreAction), std::end(setup.colorStoreAction), uint8_t(0));
    setup.depthLoadAction = 0;
    setup.depthStoreAction = 0;
}
