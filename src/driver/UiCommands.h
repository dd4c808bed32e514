#pragma once
namespace qb {

class DriverCommands;
class Engine;

// call, press, buttons: what a player's clicks and a scene's bindings do
void addUiCommands(DriverCommands& commands, Engine& engine);

} // namespace qb
