#pragma once

// The menu handler of the day-list window ("Tagesliste1Click", view right of function 15).
void RegisterTaglistMenuActions();
