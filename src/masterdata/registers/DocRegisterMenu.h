#pragma once

// The documents buttons of the customer, object and staff windows, each behind its right.
void RegisterDocRegisterMenuActions();
