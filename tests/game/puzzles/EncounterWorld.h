#pragma once
// The one-platform world of the drag tests with the door, tower and cat pieces on it: key
// templates of every shape, and helpers that build a door, a tower and a cat the way the shipped
// templates do (smaller, and without looks).

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/puzzles/Door.h"
#include "game/puzzles/DoorKey.h"
#include "game/puzzles/Pisa.h"
#include "game/rope/DragWorld.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {

inline std::string KeyTemplate(const char* shape) {
  return std::string(R"({"name": "key_)") + shape + R"(", "components": [
    {"type": "RigidBody", "mass": 1},
    {"type": "Collider", "size": [0.6, 0.6, 0.3]},
    {"type": "DoorKey", "shape": ")" +
         shape + R"(", "jointPrefab": "drag_handle",
     "ropeWrapper": "RopeWrapper"}],
   "children": [{"name": "RopeWrapper", "active": false, "scale": [1, 1, 0],
                 "components": [{"type": "RopeWrapper", "limit": 1, "speed": 0.25}]}]})";
}

class EncounterWorld : public DragWorld {
 protected:
  EncounterWorld() {
    LoadTemplates({{"drag_handle", kHandleTemplate},
                   {"drag_controller", kControllerTemplate},
                   {"hit_effect", R"({"name": "HitEffect"})"},
                   {"key_Square", KeyTemplate("Square")},
                   {"key_Triangle", KeyTemplate("Triangle")},
                   {"key_Star", KeyTemplate("Star")}});
  }

  // A door across the platform at local (0, 1.9, 10.5): wings meeting at x = 0, a lock path of
  // three points in front of them, the key halves hidden on the wings.
  Door* MakeDoor(std::vector<std::string> keys) {
    sky::GameObject* go = h.Create("Door", platformObject);
    go->transform().SetLocalPosition({0.0f, 1.9f, 10.5f});
    Door* door = go->AddComponent<Door>();
    for (const std::string& k : keys) door->doorKeys.emplace_back(k);
    for (float z : {-0.9f, -0.5f, -0.12f}) {
      sky::GameObject* p = h.Create("PathPoint", go);
      p->transform().SetLocalPosition({0.0f, 0.0f, z});
      door->positions.emplace_back(&p->transform());
    }
    auto wing = [&](const char* name, float x, sky::Ref<sky::Transform>* half) {
      sky::GameObject* w = h.Create(name, go);
      w->transform().SetLocalPosition({x, 0.0f, 0.2f});
      sky::GameObject* k = h.Create("KeyHalf", w);
      k->SetActive(false);
      *half = &k->transform();
      return &w->transform();
    };
    door->leftDoor = wing("LeftDoor", 0.75f, &door->leftKey);
    door->rightDoor = wing("RightDoor", -0.75f, &door->rightKey);
    return door;
  }

  std::vector<DoorKey*> Keys() {
    std::vector<DoorKey*> out = h.scene().FindObjectsOfType<DoorKey>();
    std::sort(out.begin(), out.end(), [](const DoorKey* a, const DoorKey* b) {
      return a->transform().position().x < b->transform().position().x;
    });
    return out;
  }

  DoorKey* KeyOfShape(DoorKeyShape shape) {
    for (DoorKey* k : Keys()) {
      if (k->shape == shape) return k;
    }
    return nullptr;
  }

  // A tall dynamic tower held upright, with its standing capsule and its disabled lying box.
  Pisa* MakeTower(bool withWrapper = true) {
    sky::GameObject* go = h.Create("Tower", platformObject);
    go->transform().SetLocalPosition({0.0f, 0.0f, 12.0f});
    auto* body = go->AddComponent<sky::RigidBody>();
    body->mass = 60.0f;
    body->constraints = sky::kFreezeRotation;
    auto* capsule = go->AddComponent<sky::Collider>();
    capsule->shape = sky::ColliderShape::Capsule;
    capsule->radius = 0.8f;
    capsule->height = 7.0f;
    capsule->center = {0.0f, 3.5f, 0.0f};
    auto* box = go->AddComponent<sky::Collider>();
    box->size = {2.4f, 7.0f, 2.4f};
    box->center = {0.0f, 3.5f, 0.0f};
    box->SetEnabled(false);
    Pisa* tower = go->AddComponent<Pisa>();
    tower->jointPrefab = "drag_handle";
    sky::GameObject* effect = h.Create("HitEffect", go);
    effect->SetActive(false);
    tower->hitEffect = effect;
    if (withWrapper) {
      sky::GameObject* w = h.Create("RopeWrapper", go);
      w->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
      w->transform().SetLocalScale({1.0f, 1.0f, 0.0f});
      RopeWrapper* wrapper = w->AddComponent<RopeWrapper>();
      wrapper->limit = 1.0f;
      wrapper->speed = 0.25f;
      tower->ropeWrapper = wrapper;
    }
    return tower;
  }

  glm::vec2 ScreenAt(const glm::vec3& world) const {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  // Touch down and straight up again on the next frame.
  void Tap(glm::vec2 at) {
    h.TouchDown(at);
    h.Step();
    h.TouchUp(at);
    h.Step();
  }
};

}  // namespace game::testing
