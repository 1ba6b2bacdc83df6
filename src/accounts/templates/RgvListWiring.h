#pragma once

// Assigns AppHooks().accounts.ShowRgvListForm and registers the main menu's
// "Rechnungsvorlagen1Click" with its right.
void WireRgvList();
