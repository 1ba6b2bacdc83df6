#pragma once

// "Objekte" of the main window and the address book: btnObjekteClick.
void RegisterObjektMenuActions();
