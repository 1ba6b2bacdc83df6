// What is typed into an editor acts as the pickers do: an object, customer or payment-term number
// brings its blocks, a VAT rate or key typed into a line sets the key the line is billed by, and a
// number that names nothing is refused with a box while the keyboard stays in the field.
#include "accounts/docframe/DocumentEditorWindow.h"
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/TypedVatRate.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QTimer>

namespace
{

// The typed text as a number that names a row of the table by its key field; 0 when it names none.
int TypedRowNumber(const QString& typed, const QString& tableName, const QString& keyField)
{
    bool ok = false;
    const int nr = typed.trimmed().toInt(&ok);
    if (!ok || nr <= 0)
        return 0;
    Table t(QStringLiteral("TuloDB"), tableName);
    return OpenFirstStoredRow(t, {keyField}, {nr}) ? nr : 0;
}

[[noreturn]] void RefuseTyped(const QString& message)
{
    ShowErrorBox(message);
    throw EAbort();
}

bool ColumnTakesTyping(const QVector<DbGridColumn>& columns, const QString& field)
{
    for (const DbGridColumn& c : columns)
        if (c.fieldName == field)
            return !c.readOnly;
    return false;
}

} // namespace

void DocumentEditorWindow::actOnTyped(const QString& headerField, const TypedWrite& write)
{
    typedRules_.append({nullptr, headerField, write});
}

void DocumentEditorWindow::actOnTypedValue(const QString& headerField, const std::function<void()>& after)
{
    actOnTyped(headerField, [after](Field& f, const QString& typed) {
        f.setAsString(typed);
        after();
    });
}

void DocumentEditorWindow::refreshLinesLater()
{
    QTimer::singleShot(0, this, [this] { RunDbAction([this] { RefreshIfBrowsing(lines()); }); });
}

void DocumentEditorWindow::installTypedRules()
{
    QVector<TypedRule> rules = typedRules_;
    for (TypedRule& r : rules)
        r.table = header();
    // The line's VAT column sets the key the line is billed by.
    if (Table* l = lines(); l && header()) {
        Table* h = header();
        if (ColumnTakesTyping(spec_.lineColumns, QStringLiteral("S_Mwst")))
            rules.append({l, QStringLiteral("S_Mwst"),
                [h](Field& f, const QString& typed) { SetLineVatKeyByTypedRate(*f.dataSet(), *h, typed); }});
        if (ColumnTakesTyping(spec_.lineColumns, QStringLiteral("S_MwstKz")))
            rules.append({l, QStringLiteral("S_MwstKz"),
                [](Field& f, const QString& typed) { SetLineVatKeyTyped(*f.dataSet(), typed); }});
    }
    for (const TypedRule& r : std::as_const(rules)) {
        Field* f = r.table && r.table->isActive() ? r.table->findField(r.field) : nullptr;
        if (!f)
            continue;
        installedRules_.append({f, f->onSetText});
        f->onSetText = r.write;
    }
}

void DocumentEditorWindow::removeTypedRules()
{
    // Restored in reverse, so a field named twice gets its first handler back.
    for (auto it = installedRules_.crbegin(); it != installedRules_.crend(); ++it)
        it->field->onSetText = it->previous;
    installedRules_.clear();
}

void DocumentEditorWindow::objectTyped(Field& f, const QString& typed)
{
    const int nr = TypedRowNumber(typed, QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"));
    if (nr == 0)
        RefuseTyped(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    if (nr != f.asInteger() && !objectChangeAllowed())
        throw EAbort();
    applyObject(*f.dataSet(), nr);
}

void DocumentEditorWindow::customerTyped(Field& f, const QString& typed)
{
    const int nr = TypedRowNumber(typed, QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"));
    if (nr == 0)
        RefuseTyped(QStringLiteral("Sie müssen eine gültige Kundennummer eingeben!"));
    applyCustomer(*f.dataSet(), nr, nr != f.asInteger());
}

void DocumentEditorWindow::termsTyped(Field& f, const QString& typed)
{
    bool ok = false;
    const int nr = typed.trimmed().toInt(&ok);
    QString text;
    double skonto = 0, skonto2 = 0;
    int tage = 0, tage2 = 0, nettoTage = 0;
    if (!ok || !GetZahlbedData(nr, text, skonto, tage, skonto2, tage2, nettoTage))
        RefuseTyped(QStringLiteral("Sie müssen eine gültige Zahlungsbedingung eingeben!"));
    f.setAsInteger(nr);
    ApplyZahlbedToHeader(nr, *f.dataSet());
}

void DocumentEditorWindow::updateTabStops()
{
    for (DbEdit* e : HeaderPanel->findChildren<DbEdit*>())
        e->setFocusPolicy(e->isDataReadOnly() && !commands_.contains(e) ? Qt::ClickFocus : Qt::StrongFocus);
}
