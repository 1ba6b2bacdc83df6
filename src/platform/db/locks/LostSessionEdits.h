#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Field;
class Table;

// A window whose program lost its session (another program dropped it, or rebuilt a damaged lock
// store) can store nothing any more: it names what it held unstored and closes.

// The session is lost; asks the lock store once when that is not known yet. False without a
// session (single user) or when the store cannot be reached (that is no loss of the session).
bool SessionLostNow();

// What the tables' edits and the typed texts hold unstored, each "name „text“", after the
// document's name: "Kunden: Name 1 „Muster“, Ort „Bonn“ wurden nicht gespeichert."; "" when
// nothing is. `label` and `text` as below.
QString UnstoredEditsText(const QString& document, const QList<const Table*>& tables,
    const QStringList& typed = {}, const std::function<QString(const Field*)>& label = {},
    const std::function<QString(const Field*)>& text = {});

// The lost session's message with what the worker typed or chose into the tables' edits and the
// typed texts not stored (each "name „text“"), e.g. "…neu starten.\rRechnung 4711: Menge „5“ wurde
// nicht gespeichert."; "" when nothing is. `label` names a field as the window shows it (default:
// its display label); a field it gives no name is left out. `text` gives the value as named
// (default: its display text).
QString LostSessionEditsText(const QString& document, const QList<const Table*>& tables,
    const QStringList& typed = {}, const std::function<QString(const Field*)>& label = {},
    const std::function<QString(const Field*)>& text = {});

// Cancels the tables' edits (lines before their header); errors of the lost session are swallowed.
void DropLostSessionEdits(const QList<Table*>& tables);
