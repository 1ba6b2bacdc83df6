#pragma once

#include <QList>
#include <QString>

#include <memory>

// One folder and the staged folder that replaces it.
struct FolderSwapEntry {
    QString folder; // the folder replaced; it need not exist
    QString staged; // the new contents, beside folder so that a rename is enough
    QString aside; // where the old folder goes; a folder already there is replaced when done
    bool keepOld = false; // the old folder stays at aside as a backup; otherwise it is deleted
};

enum class FolderSwapResult {
    Done, // every folder holds its staged contents
    Unchanged, // failed; every folder is as it was and the staged folders are gone
    Pending, // failed half way and could not be put back: the next start completes the swap
};

// Replaces folders by staged ones so that an interruption at any point leaves all of them old or all
// of them new. A journal in the program folder, written before the staged folders are filled and
// again before the first rename, tells the next start what to do: the staged folders of an
// unfinished staging are deleted, renames once begun are completed. Subfolders that a staged folder
// lacks move over from the old folder. One swap at a time: a lock file beside the journal keeps
// other programs out, their start-up too, which finishes a swap only once its program has ended.
class JournaledFolderSwap
{
public:
    JournaledFolderSwap();
    // A swap begun and not committed is abandoned.
    ~JournaledFolderSwap();
    JournaledFolderSwap(const JournaledFolderSwap&) = delete;
    JournaledFolderSwap& operator=(const JournaledFolderSwap&) = delete;

    // Takes the lock, finishes what an interruption left, and journals the entries as being staged.
    // False with a German error text when the swap cannot begin.
    bool begin(const QList<FolderSwapEntry>& entries, QString* error);
    // The staged folders are complete: puts them in place of the folders. The error text tells
    // why it was not done.
    FolderSwapResult commit(QString* error);
    // Gives up a swap not committed: the staged folders are deleted.
    void abandon();

private:
    struct State;
    void release();

    std::unique_ptr<State> d_;
};

// Completes or undoes a swap an interruption cut short. True when none was pending or it is
// finished now; false after a reported failure (the journal then stays for the next try). The
// start runs it before anything looks at the client's folders.
bool FinishInterruptedFolderSwap();

// The journal: "DBSWAP.JRN" in the program folder; its lock "DBSWAP.LCK" lies beside it.
QString FolderSwapJournalPath();
