#pragma once

// Objects and activities the user adds to a day list by hand (source "Manuell", open, no
// backlog). Each works through table objects of its own and writes in one transaction.

enum class TglAddResult { Added, AlreadyThere, NotFound };

// The object's row in the tour day with every service of the object; no due test is made.
TglAddResult AddTglObjekt(int tourNr, int tourId, int objektNr);
// One service as an activity of the object's row.
TglAddResult AddTglTaetigkeit(int tourId, int objektNr, int taetigNr);
