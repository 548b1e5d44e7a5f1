#pragma once
// Something on a platform that the platform switches live when the player has arrived and off
// when it sends the player on. Implementers list themselves in their platform's `controllables`
// before their first frame and leave it when they die or are destroyed.

namespace game {

class IControllable {
 public:
  virtual ~IControllable() = default;
  // The player stands on the platform: touches and attacks may start.
  virtual void EnableControl() = 0;
  // The platform is cleared or left: stop reacting.
  virtual void DisableControl() = 0;
};

}  // namespace game
