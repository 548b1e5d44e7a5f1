#include "game/screens/Review.h"
