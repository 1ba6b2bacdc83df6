#pragma once

// Assigns the planning hook of the monthly tour plan (ShowMonTourForm).
void RegisterMonTourHooks();
