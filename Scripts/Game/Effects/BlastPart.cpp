/*
 * Gives the explosion parts their shared helpers: a snapshot of the effective values as base
 * values, and a delay that spans frames. The delay's state is two variables owned by the caller:
 * Request starts the wait, CountDown runs it down, and the caller must call Clear once it has
 * exploded.
 */
#include "Scripts/Game/Effects/BlastPart.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Effects/Blast.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void BlastPart::SetStartValues()
    {
        baseSize = size;
        baseDuration = duration;
        baseDetail = detail;
        baseColor = color;
        baseOffset = offset;
        baseForce = force;
        baseVelocity = velocity;
    }

    Ref<Blast> BlastPart::GetBlast() { return As<Blast>(GetComponent(String::NewFromUTF8("Blast"))); }

    Vector3 BendUpward(Vector3 v, float upwardBias)
    {
        if (upwardBias <= 0.0f)
            return v;
        const float lnU = Mathf::Log(upwardBias);
        if (lnU == 0.0f)
            return v;
        // For u = 10, ln u is about 2.3, so (10, 10, 10) becomes about (4.3, 23, 4.3).
        return Vector3(v.x / lnU, v.y * lnU, v.z / lnU);
    }

    namespace BlastDelay
    {
        bool Request(const BlastPart& part, bool& pending, float& remaining)
        {
            // A running wait is not redrawn, so repeated requests can't restart it. A range of 1
            // to 3 with a draw of 0.25 gives 1.5 s.
            if (!pending)
                remaining = part.delayMin + Random::get_value() * (part.delayMax - part.delayMin);
            // Once CountDown has run out, pending is still true and remaining is not above 0, so
            // the repeated request passes here.
            if (remaining > 0.0f)
            {
                pending = true;
                return false;
            }
            return true;
        }

        bool CountDown(bool pending, float& remaining)
        {
            if (!pending)
                return false;
            remaining -= Time::get_deltaTime();
            return remaining <= 0.0f;
        }

        void Clear(bool& pending, float& remaining)
        {
            pending = false;
            remaining = 0.0f;
        }
    }
}
