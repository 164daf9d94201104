#pragma once
// The relay on each body part of an AI player: reports the part's contacts
// to its IkRagdoll through two callback lists. The pitch is ignored; the
// ball runs BallAction; any contact then runs CollAction (a save or a
// tackle in progress) and disarms this relay.
#include <functional>

#include "platform/Action.h"
#include "platform/Behaviour.h"

class IkRagdollColl : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "IkRagdollColl"; }

    orvo::Action<> CollAction;
    orvo::Action<> BallAction;

    void Add(std::function<void()> action);
    void AddBallAction(std::function<void()> action);
    // Clears both lists.
    void Remove();

    void OnCollisionEnter(const orvo::Collision& collision) override;
};
