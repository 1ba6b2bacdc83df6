/*
 * Fills a rich text with the day-list values and shows or prints it. ShowFilledRtf loads the text
 * into a TF_ViewRtf, gathers the values once through GatherTaglistValues and then replaces the
 * placeholders in the view's own document. The same dialog object serves both ways: in modal use
 * it is executed, otherwise only its document goes to the printer. The values come from the shared
 * data module, so its current rows decide what is filled in.
 */
#include "shell/texts/ViewRtf.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/FileError.h"
#include "core/base/PackedDate.h"
#include "core/data/Datamod1.h"
#include "core/data/LookedUpRecord.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/rtf/DocumentLines.h"
#include "platform/ui/controls/RichTextEdit.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/main/Tulomain.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace
{

using RowValue::Date;
using RowValue::Int;
using RowValue::Str;

// A missing field or a null time gives 0.
TDateTime timeOf(Table* table, const char* name)
{
    const Field* f = table->findField(QString::fromLatin1(name));
    return f && !f->isNull() ? DateValueFromTime(f->asTime()) : 0;
}

QString weekdayOf(TDateTime date)
{
    return WeekdayName(WeekdayMonFirst(date));
}

// Writes straight into v, one value after the other, so that whatever was read before an exception
// is kept by the caller. The order matters too: the object comes first because the customer
// fallback needs its number.
void gather(TTaglistValues& v, int objektNr)
{
    const TDateTime today = DateValueFromDate(QDate::currentDate());
    v.datum = today;
    v.wochtag = weekdayOf(today);
    if (!DataModule1)
        return;
    // A look-up of its own: the objects' window keeps its row, and a gone object stays empty.
    Table named(kTuloDB, QStringLiteral("Objekte.DB"));
    if (objektNr != 0)
        LocateOrEmpty(named, QStringLiteral("O_Nr"), objektNr);
    Table* objekt = objektNr != 0 ? &named : DataModule1->TabObjekt;
    v.oNr = Int(objekt, "O_Nr");
    v.oMatch = Str(objekt, "O_Match");
    v.oName1 = Str(objekt, "O_Name1");
    v.oName2 = Str(objekt, "O_Name2");
    v.oName3 = Str(objekt, "O_Name3");
    v.oStrasse = Str(objekt, "O_Strasse");
    v.oPlz = Str(objekt, "O_Plz");
    v.oOrt = Str(objekt, "O_Ort");
    v.oTelNo = Str(objekt, "O_Telefon");
    v.oFax = Str(objekt, "O_Fax");
    Table* tour = DataModule1->TabTglTour;
    v.tNr = Int(tour, "A_TourNr");
    v.tBezeich = Str(tour, "A_Bezeichnung");
    v.tPersName = Str(tour, "A_PersName");
    v.tDatum = DateValueFromDate(Date(tour, "A_Date"));
    v.tWochtag = weekdayOf(v.tDatum);
    Table* tglObjekt = DataModule1->TabTglObjekt;
    v.tVonUhr = timeOf(tglObjekt, "A_VonUhr");
    v.tBisUhr = timeOf(tglObjekt, "A_BisUhr");
    v.kNr = Int(tglObjekt, "A_Kunde");
    // The customer of the day-list row wins; only when it has none is the customer of the object
    // read above taken.
    if (v.kNr == 0)
        v.kNr = DataModule1->GetObjektKunde(v.oNr);
    // A look-up: the customers' window keeps its row.
    const QVariantList kunde = DataModule1->TabLUKunden
                                   ->lookup(QStringLiteral("K_Nr"), {v.kNr},
                                       QStringLiteral("K_Match;K_Name1;K_Name2;K_Name3;K_Strasse;K_Plz;K_Ort;"
                                                      "K_Tel1;K_Fax"))
                                   .toList();
    // Without a matching customer the result converts to an empty list, and the customer fields
    // keep their defaults.
    if (kunde.size() != 9)
        return;
    // Same order as the field names in the look-up. A new field has to go into that string, this
    // array and both counts of 9.
    QString* const targets[]
        = {&v.kMatch, &v.kName1, &v.kName2, &v.kName3, &v.kStrasse, &v.kPlz, &v.kOrt, &v.kTelNo, &v.kFax};
    for (int i = 0; i < 9; ++i)
        *targets[i] = kunde[i].toString();
}

} // namespace

TTaglistValues GatherTaglistValues(int objektNr)
{
    TTaglistValues values;
    try {
        gather(values, objektNr);
    } catch (...) {
        // A table that is closed or lacks its row leaves the remaining values at their defaults.
    }
    return values;
}

TF_ViewRtf::TF_ViewRtf(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_ViewRtf"));
    setWindowTitle(QStringLiteral("Listenansicht"));
    resize(805, 525);
    Editor = NewNamed<RichTextEdit>("Editor", this);
    Editor->setReadOnly(true);
    if (DefaultFont)
        Editor->setFont(*DefaultFont);
    Editor->setTabChangesFocus(false);
    Panel1 = NewNamed<QWidget>("Panel1", this);
    Panel1->setFixedHeight(41);
    Button1 = NewNamed<QPushButton>("Button1", QStringLiteral("&Schließen"), Panel1);
    Button1->setDefault(true);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addStretch();
    panelLayout->addWidget(Button1);
    panelLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Without margins and spacing the editor reaches the window's edges; its stretch of 1 gives it
    // all the height the fixed panel leaves.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Editor, 1);
    layout->addWidget(Panel1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// A file name takes precedence over source; with neither, the view stays empty. The view has no
// parent and is owned here, so it is destroyed on every way out, by return or by exception.
void ShowFilledRtf(
    const QString& caption, const RichTextEdit* source, const QString& fileName, bool modal, int objektNr)
{
    auto view = std::make_unique<TF_ViewRtf>();
    PlaceBelowMainForm(view.get(), 0, 0);
    if (!caption.isEmpty())
        view->setWindowTitle(caption);
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(fileName));
        view->Editor->setRtf(file.readAll());
    } else if (source) {
        // The text is copied as RTF, so the placeholders are replaced in the view only and the
        // source control keeps them.
        view->Editor->setRtf(source->rtf());
    }
    const TTaglistValues values = GatherTaglistValues(objektNr);
    // ExpandTaglistText changes its argument in place, hence the copy of each line that is handed
    // back. All lines use the same gathered values.
    FillDocumentLines(*view->Editor->document(), [&](const QString& line) {
        QString filled = line;
        ExpandTaglistText(filled, values);
        return filled;
    });
    QApplication::processEvents();
    if (modal) {
        // Blocks until the dialog is closed; the return after it keeps the modal way from printing
        // as well.
        view->exec();
        return;
    }
    // Without an installed printer Qt would write a PDF to nowhere and report nothing.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ShowErrorBox(QStringLiteral("Es ist kein Drucker eingerichtet."));
        return;
    }
    // Set up without a print dialog, so Qt's default printer settings apply.
    QPrinter printer;
    printer.setDocName(QString());
    view->Editor->document()->print(&printer);
}
