#pragma once
// A hit zone on one part of a fighter: pins a flying arrow that enters it, tells the fighter which
// part was struck and shows a hit effect at the tip.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/fighters/BodyParts.h"

class Person;

class BoxTrigger : public eng::Behaviour {
  public:
    BodyParts bodyParts = BodyParts::Body;
    eng::Ref<Person> person;

    void onTriggerEnter2D(eng::Collider2D& other) override;
};
