#pragma once
// A dialog reaching sideways into the simulation, a folder of its own layer.
#include "diagram/sim/Simulation.h"
