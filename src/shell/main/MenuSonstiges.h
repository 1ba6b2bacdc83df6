#pragma once

class TF_TuloMain;

// The main window's menu "Sonstiges" (Info1): about box, window placements, splash, password,
// print-form catalogue, end of program. Visible only with the view right of its function.
void BuildSonstigesMenu(TF_TuloMain& window);

// "Passwort ändern": the current user sets a new password of at least 6 characters.
void Passwortndern1Click();

// The switch "Verlegen mit Kalender" that the appointment planning reads; on without main window.
bool IsVerlegenMitKalender();
