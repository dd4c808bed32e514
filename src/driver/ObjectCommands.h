#pragma once
namespace qb {

class DriverCommands;
class Engine;

// get, field, find, move, contact
void addObjectCommands(DriverCommands& commands, Engine& engine);

} // namespace qb
