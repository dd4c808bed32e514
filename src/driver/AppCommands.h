#pragma once
namespace qb {

class DriverCommands;
class Engine;

// prefs, net, focus, log, urls: the application services around the game
void addAppCommands(DriverCommands& commands, Engine& engine);

} // namespace qb
