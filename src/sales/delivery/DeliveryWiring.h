#pragma once

// Registers the delivery-note list's main-menu handler and the editor's data-module hook.
void RegisterDeliveryMenuActions();
