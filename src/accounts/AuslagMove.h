#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The four tables of a move into the archive: headers and lines in the working database, headers
// and lines in the archive database.
struct AuslagTableNames {
    QString sourceHeaders;
    QString sourceLines;
    QString targetHeaders;
    QString targetLines;
};

struct AuslagRunResult {
    int marked = 0; // marked source headers found
    int moved = 0; // documents now only in the archive
    // R_Nr of the marked documents left in the working tables (copy failed), with the reason.
    QStringList failed;
    // The marked documents another workstation holds, left where they are: R_Nr and the
    // engine's lock message naming that workstation's user.
    QStringList left;
    // Set when the run as a whole failed; then nothing was moved.
    QString error;
    // The user stopped the marking: nothing was marked or moved.
    bool cancelled = false;
};

// position of total, called after each marked document.
using AuslagProgress = std::function<void(int position, int total)>;

class Table;

// Asked for each marked document inside the move's working transaction, with the document locked,
// on its header as stored: empty when it goes, else why it stays where it is (a payment of the
// item entered since it was marked, say). A document that stays is named in `left`.
using AuslagStays = std::function<QString(const Table& header)>;

// A caller's marks of what to move, set and taken back inside the move's working transaction, so
// that a run refused as a whole (a full drive, a lost session) leaves none: `mark` marks the
// documents (with the run's progress) and returns those it left where they are (R_Nr: why), or
// nothing when the user stopped it (the run then ends and takes back what was marked);
// `finish` takes back the marks of what stayed and removes what left with the moved documents.
struct AuslagMarking {
    std::function<std::optional<QStringList>(const AuslagProgress& progress)> mark;
    std::function<void()> finish;
};

// Moves every header marked R_Selected with its lines from the working database into the archive:
// new R_ID/S_ID there, S_Ref pointing to the new header, every other non-empty field copied by
// name; then deletes the sources. A document whose copy fails stays where it was with its mark,
// so does one whose header or a line another workstation holds, and one that fails its kind's
// check (AuslagStaysOf), which every move of that kind applies.
// An interruption at any point leaves every document in one place once the next start has read
// the move's journal (ArchiveMoveJournal).
// With a marking, the marks are set first and taken back last, in the same transaction.
AuslagRunResult RunAuslagerung(
    const AuslagTableNames& names, const AuslagProgress& progress = {}, const AuslagMarking& marking = {});
