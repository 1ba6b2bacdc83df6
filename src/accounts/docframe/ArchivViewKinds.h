#pragma once

#include "core/startup/UserRecord.h"
#include "platform/ui/grid/DbGridColumn.h"

#include <QString>
#include <QVector>

// The viewers of archived documents; one window class, configured per kind.
enum class ArchivKind { Angebote, Auftraege, Lieferscheine, Rechnungen, Gutschriften };

// Where the variant of a preview comes from.
enum class ArchivPreviewRule {
    AlwaysChoose, // the user chooses, nothing is stored
    OwnFormElseChooseAndStore, // the document's own variant, else the choice is stored in it
    ChooseStoreWhenEmpty, // the user chooses; stored when the document has no variant yet
};

struct ArchivViewKind {
    ArchivKind kind;
    QString objectName; // "F_AngView"
    QString caption; // "Angebote [Ablage]"
    TRightFunction function;
    QString headerTable;
    QString lineTable;
    QString headerIndex; // empty: the primary order
    QString initialSortField;
    int formType;
    ArchivPreviewRule previewRule;
    // Questions with %1 for the number of marked documents.
    QString printQuestion;
    QString deleteQuestion;
    QString listTitle;
    QString iniSection; // in "VRPlan04.ini"
    QVector<DbGridColumn> headerColumns;
    QVector<DbGridColumn> lineColumns;
    QString hiddenWhileMarking;
    QString resizedWhileMarking;
    int resizedBy;
    // A print error ends the run instead of going on with the next document.
    bool printErrorEndsRun;
    // The batch print stores the variant used in the document.
    bool storeFormOnPrint;
    // The delivered quantity shown light green once it reaches the ordered one.
    bool showsDelivered;
    // Under the lines: the line text captioned "Positionstext" and the header's R_Memo
    // ("Bemerkungen").
    bool showsRemarks;
};

const ArchivViewKind& ArchivViewKindOf(ArchivKind kind);

// Light green for a kind-0 line whose quantity is delivered (difference below 0.001).
bool ArchivLineFullyDelivered(int posArt, double menge, double geliefert);
