#pragma once
// The gun skin collection and its file. Sits on the game manager object, which finds it on
// creation; the skin collection itself comes with the skins subsystem.

#include "engine/scene/Component.h"

namespace game {

class FileManager : public sky::Component {};

}  // namespace game
