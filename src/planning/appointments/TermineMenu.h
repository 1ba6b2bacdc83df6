#pragma once

// Menu handler of the appointment editor.
void RegisterTerminActions();
