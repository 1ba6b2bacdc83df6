#pragma once

// The settings menu's items of the reference tables and the VAT rates.
void RegisterReferenceMenuActions();
