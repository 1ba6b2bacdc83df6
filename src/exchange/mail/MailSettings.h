#pragma once

#include "exchange/mail/MailCnfRec.h"

// The mail access of the current client, held once for the whole program; the mailing reads it
// here. Its file is "Mailcnf" + client number + ".ccf" in the program folder, scrambled and
// readable by its owner only (it holds the password).
extern TMailCnfRec MailCnfRec;

// Reads the current client's file (a missing one is first written empty). True when the whole
// record was read; then the access counts as set up when host and sender name are given and, with
// a login, user and password. On failure the record is empty and the access counts as not set up,
// so settings of another client are never used.
bool LoadMailSettings();
// Writes the record; true when written. The access then counts as set up when host, sender name,
// user and password are all given.
bool SaveMailSettings();
// An empty record, saved.
bool CreateEmptyMailSettings();
// The mail-configured flag of the last load or save.
bool IsMailConfigured();

// The dialog "Mail-Zugang einrichten"; OK saves the file.
void EditMailSettings();
