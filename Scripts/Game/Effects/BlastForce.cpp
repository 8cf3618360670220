/*
 * Pushes the rigid bodies around the explosion, optionally setting them on fire, and throws copies
 * of an object outward. In both parts Explode goes no further while BlastDelay::Request refuses;
 * Update counts the wait down and calls Explode again, and Clear closes the round. The force
 * collects colliders and hands them one by one to Push, while the spray calls Throw once per copy.
 * Both read the composer's upward bias at the moment they go off.
 */
#include "Scripts/Game/Effects/BlastActionParts.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // A part without a composer gets a bias of zero.
        float ComposerUpwardBias(BlastPart& part)
        {
            Ref<Blast> blast = part.GetBlast();
            return blast ? blast->upwardBias : 0.0f;
        }
    }

    void BlastForce::Update()
    {
        if (BlastDelay::CountDown(delayPending, delayRemaining))
            Explode();
    }

    void BlastForce::Reset()
    {
        radius = defaultRadius;
        power = defaultPower;
    }

    // Reads explosionPosition from the field, so Explode must have set it for this pass. True
    // means go on with the next collider, and is also the answer when there is no body to push.
    bool BlastForce::Push(const Ref<Collider>& collider, float upwardBias)
    {
        Ref<GameObject> target = collider->get_gameObject();
        // The body is looked for on the collider's own object, so a collider on a child object of
        // a body is passed over.
        Ref<Rigidbody> body = target->GetComponent<Rigidbody>();
        if (!body)
            return true;
        // With power 4000, size 2 and a bias of 0.5, the force is 8000 and the upward term 0.5 * 4
        // * 2 = 4.
        body->AddExplosionForce(power * size, explosionPosition, radius * size, upwardBias * 4.0f * size);
        // No receiver is required, so a body without a handler raises no error. Push and message
        // come before the burning test, so an object that already burns is still moved.
        target->SendMessage(String::NewFromUTF8(GameTexts::kBlastForceMessage), Ref<ScriptObject>(), SendMessageOptions::DontRequireReceiver);
        if (!fireObject)
            return true;
        Ref<Transform> holder = collider->get_transform();
        // Burning is recognised by name alone: the suffix has to match the way Instantiate names
        // its copies, or the same object would be given another fire at each explosion.
        if (holder->Find(Strings::Concat(fireObject->get_name(), String::NewFromUTF8(GameTexts::kBlastFireChildSuffix))))
            return false;
        Ref<Transform> own = get_transform();
        lastFireObject = Object::Instantiate(fireObject, own->get_position(), own->get_rotation());
        // Attached first, then set to zero: the position is local to the holder, so the fire moves
        // from the part's place to the collider's origin.
        lastFireObject->get_transform()->set_parent(holder);
        lastFireObject->get_transform()->set_localPosition(Vector3::get_zero());
        // A fire object without an emitter stays where it was attached.
        if (Ref<ParticleEmitter> emitter = lastFireObject->GetComponent<ParticleEmitter>())
        {
            emitter->set_emit(true);
            Object::Destroy(lastFireObject, fireObjectLife);
        }
        return true;
    }

    void BlastForce::Explode()
    {
        // Request is asked last, so a part that is inactive or below its minimum detail starts no
        // delay.
        if (!active || minDetail > detail || !BlastDelay::Request(*this, delayPending, delayRemaining))
            return;
        explosionPosition = get_transform()->get_position();
        hitColliders = Physics::OverlapSphere(explosionPosition, radius);
        const float upwardBias = ComposerUpwardBias(*this);
        for (Ref<Collider> collider : hitColliders)
            // An object already burning ends the pass; the delay is cleared
            // all the same, or a delayed force would explode every frame.
            if (collider && !Push(collider, upwardBias))
                break;
        BlastDelay::Clear(delayPending, delayRemaining);
    }

    void BlastSpray::Update()
    {
        if (BlastDelay::CountDown(delayPending, delayRemaining))
            Explode();
    }

    // Equal on the three axes because Throw multiplies a direction by it axis by axis; before the
    // upward bend no direction is favoured.
    void BlastSpray::Reset() { velocity = Vector3(15, 15, 15); }

    void BlastSpray::Throw(float upwardBias)
    {
        Ref<Transform> own = get_transform();
        const Vector3 direction = Random::get_onUnitSphere() * (startRadius * size);
        // The same bend as the sparks'; unchanged where it would divide by zero.
        const Vector3 speed = BendUpward(velocity * size, upwardBias);
        Ref<GameObject> copy = Object::Instantiate(sprayObject, own->get_position() + direction, own->get_rotation());
        // As a child, the copy is also removed when the part's object is destroyed, even if its
        // own time is not up.
        copy->get_transform()->set_parent(own);
        // With size 2, scales from 1 to 3 and a draw of 0.5, the copy gets 2 * (1 + 0.5 * 2) = 4.
        const float scale = size * (minScale + Random::get_value() * (maxScale - minScale));
        copy->get_transform()->set_localScale(Vector3(scale, scale, scale));
        if (Ref<Rigidbody> body = copy->GetComponent<Rigidbody>())
            body->set_velocity(Vector3::Scale(direction.get_normalized(), speed));
        Object::Destroy(copy, duration * timeScale);
    }

    void BlastSpray::Explode()
    {
        if (!BlastDelay::Request(*this, delayPending, delayRemaining))
            return;
        // The fraction is dropped: a detail of 0.25 with a count of 10 gives 2.5, so two copies.
        // Zero or less throws none.
        const int32_t copies = ScriptArithmetic::FloatToInteger<int32_t>(detail * float(count));
        // Without an object there is nothing to throw.
        if (sprayObject)
        {
            const float upwardBias = ComposerUpwardBias(*this);
            for (int32_t i = 0; i < copies; ++i)
                Throw(upwardBias);
        }
        BlastDelay::Clear(delayPending, delayRemaining);
    }
}
