#pragma once

// Registers the main-menu handlers of the archive viewers.
void RegisterArchivViewMenuActions();
