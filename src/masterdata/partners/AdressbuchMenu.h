#pragma once

// "AdressClick" (the address book, right 62) and the address book's services to the data module.
void RegisterAdressbuchMenuActions();
