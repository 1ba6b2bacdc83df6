#pragma once

// Registers the order list's main-menu handler and the editor's data-module hook.
void RegisterAuftragMenuActions();
