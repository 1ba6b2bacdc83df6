#pragma once

// The main window's "Artikel" (menu item and tool-bar button): the central stock.
void RegisterArtikelMenuActions();
