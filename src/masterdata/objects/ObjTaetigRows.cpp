// Reordering the services of an object: the rows keep their internal IDs (which give the
// order) and swap their contents.
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DbAction.h"

#include <QVariantList>

namespace
{

// The values of every stored field of the current row but the first (the internal ID).
QVariantList ObjTaetigRowContents(const Table& t)
{
    QVariantList values;
    for (int i = 1; i < t.fieldCount(); ++i) {
        const Field* f = t.field(i);
        values << (f->fieldKind() == fkData ? f->value() : QVariant());
    }
    return values;
}

void WriteObjTaetigRowContents(Table& t, const QVariantList& values)
{
    EnsureEditState(&t);
    for (int i = 1; i < t.fieldCount() && i - 1 < values.size(); ++i) {
        Field* f = t.field(i);
        if (f->fieldKind() == fkData)
            f->setValue(values.at(i - 1));
    }
    t.post();
}

} // namespace

void ObjTaetigPage::MoveObjTaetigRow(Table* table, bool up)
{
    if (!table || !table->isActive())
        return;
    table->checkBrowseMode();
    const int recNo = table->recNo();
    if (up ? recNo < 2 : recNo >= table->recordCount())
        return;
    table->disableControls();
    struct ControlsBack {
        Table* t;
        ~ControlsBack() { t->enableControls(); }
    } back{table};
    const QVariantList first = ObjTaetigRowContents(*table);
    const int neighbour = up ? recNo - 1 : recNo + 1;
    table->setRecNo(neighbour);
    const QVariantList second = ObjTaetigRowContents(*table);
    WriteObjTaetigRowContents(*table, first);
    table->setRecNo(recNo);
    WriteObjTaetigRowContents(*table, second);
    table->setRecNo(neighbour);
}

void ObjTaetigPage::nachoben1Click()
{
    RunDbAction([] { MoveObjTaetigRow(DataModule1->TabObjTaetig, true); });
}

void ObjTaetigPage::nachunten1Click()
{
    RunDbAction([] { MoveObjTaetigRow(DataModule1->TabObjTaetig, false); });
}
