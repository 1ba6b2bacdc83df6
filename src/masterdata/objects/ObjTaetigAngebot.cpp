// Taking the service lines of a quotation over into the current object.
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/source/DbAction.h"

#include <QApplication>

namespace
{

// Quotation lines made from a service.
constexpr int kAngOriginTaetig = 8;
// Calculation intervals above this are "täglich" (21) and "2 mal pro Woche" to "6 mal pro Woche".
constexpr int kAngLastPlainInterval = 20;

// Opens the table for the scope when it was closed and closes it again afterwards.
struct ObjTaetigOpenScope {
    explicit ObjTaetigOpenScope(Table* table)
        : t(table)
        , wasOpen(table->isActive())
    {
        if (!wasOpen)
            t->open();
    }
    ~ObjTaetigOpenScope()
    {
        if (!wasOpen)
            t->close();
    }
    Table* t;
    bool wasOpen;
};

} // namespace

void ObjTaetigPage::Angebotbernehmen1Click()
{
    const QWidget* w = window();
    QString angebotNr;
    if (!SelectVorlage(0, 240, w->x() + 140, w->y() + 80, QString(), DocKindSelectTitle(0), 0, angebotNr))
        return;
    QApplication::processEvents();
    TakeAngebot(angebotNr);
}

void ObjTaetigPage::TakeAngebot(const QString& angebotNr)
{
    RunDbAction([&] {
        ObjTaetigOpenScope kopf(DataModule1->TabAngKopf);
        if (DataModule1->TabAngKopf->locate(QStringLiteral("R_Nr"), angebotNr))
            TakeAngebotTaetigkeiten();
    });
    PopupTaetigPopup();
}

void ObjTaetigPage::TakeAngebotTaetigkeiten()
{
    Table* ts = DataModule1->TabObjTaetig;
    if (!ts->isActive())
        ts->open();
    if (!AskYesNo(QStringLiteral("Vorhandene Einträge beibehalten?"))) {
        ts->checkBrowseMode();
        ts->first();
        while (!ts->isEmpty())
            ts->deleteRecord();
    }
    ObjTaetigOpenScope lines(DataModule1->TabAngSatz);
    Table* s = DataModule1->TabAngSatz;
    try {
        for (s->first(); !s->eof(); s->next()) {
            if (RowValue::Int(s, "S_Origin") != kAngOriginTaetig)
                continue;
            const QString src = RowValue::Str(s, "S_SrcNr").trimmed();
            bool ok = true;
            const int nr = src.isEmpty() ? 0 : src.toInt(&ok);
            if (!ok)
                break;
            if (ts->locate(QStringLiteral("TS_Taetigkeit"), nr))
                ts->edit();
            else
                ts->append();
            RowValue::SetInt(*ts, "TS_Taetigkeit", nr);
            int interval = RowValue::Int(s, "S_Intervall");
            if (interval > kAngLastPlainInterval) {
                int days = interval - kAngLastPlainInterval;
                if (days == 1)
                    days = 7;
                RowValue::SetStr(*ts, "TS_Wtag", QStringLiteral("1234567").left(days));
                interval = 1;
            }
            RowValue::SetInt(*ts, "TS_Modus", interval);
            ts->post();
        }
    } catch (const std::exception&) {
        // The first refused line ends the take-over; the rows posted so far stay.
        if (ts->state() == dsEdit || ts->state() == dsInsert)
            ts->cancel();
        PassOnRefusal();
    }
}
