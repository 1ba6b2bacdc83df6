#pragma once

// Assigns every hook of the core to the subsystem that implements it.
void WireSubsystems();
