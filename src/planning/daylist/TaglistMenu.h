#pragma once

// The menu handler of the day-list window ("btnTaglistClick", view right of function 15).
void RegisterTaglistMenuActions();
