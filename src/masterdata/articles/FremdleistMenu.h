#pragma once

// Registers the main-menu handler of the bought-in services ("Fremdleistungen1Click").
void RegisterFremdleistMenuActions();
