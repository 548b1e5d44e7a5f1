#include "game/progression/FileManager.h"
