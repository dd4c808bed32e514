#pragma once
namespace qb {

class DriverCommands;
class Engine;
class FrameStepper;

// start, load, scene, frames, run, step, time
void addSceneCommands(DriverCommands& commands, Engine& engine, FrameStepper& stepper);

} // namespace qb
