#include "game/playfield/BossController.h"
