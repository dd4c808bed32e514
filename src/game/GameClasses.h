#pragma once
#include "platform/Reflection.h"

// Every behaviour class of the game, by the names scene data uses.
void registerGameClasses(qb::ClassRegistry& registry);
