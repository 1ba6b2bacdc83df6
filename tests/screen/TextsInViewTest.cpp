// Every window the main menu opens, at the default font on a screen of 1280 x 1024 pixels (and
// 1024 x 768, run a second time with VERIMO_TEST_SCREEN): no column title, number, date or amount
// in a grid and no label cut short by its room; the columns a worker decides by (marks, amounts,
// open amounts) in view without scrolling on the large screen, the mark column on both.
#include "MenuSweep.h"
#include "core/documents/DsTools.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/invoices/RgEdit.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTime>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{

bool LargeScreen()
{
    return QGuiApplication::primaryScreen()->geometry().width() >= 1280;
}

QString Where(const QWidget& w)
{
    return w.objectName().isEmpty() ? QStringLiteral("<%1>").arg(w.metaObject()->className())
                                    : w.objectName();
}

QString TitleOf(const QHeaderView& header, int logical)
{
    return header.model()->headerData(logical, header.orientation(), Qt::DisplayRole).toString();
}

// The width the style gives a title: the text and its margins, as the header paints it.
int TitleWidth(const QHeaderView& header, int logical)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = TitleOf(header, logical);
    option.section = logical;
    option.fontMetrics = header.fontMetrics();
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

void CheckTitles(const QHeaderView& header, const QString& where, QStringList& faults)
{
    for (int l = 0; l < header.count(); ++l) {
        if (header.isSectionHidden(l) || header.sectionSize(l) == 0 || TitleOf(header, l).isEmpty())
            continue;
        if (header.sectionSize(l) < TitleWidth(header, l))
            faults << QStringLiteral("title \"%1\" of %2 cut: %3 of %4 px")
                          .arg(TitleOf(header, l), where)
                          .arg(header.sectionSize(l))
                          .arg(TitleWidth(header, l));
    }
}

// Numbers, dates, times and amounts: a cut one reads as another value.
bool IsFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral(R"(^[-+]?[0-9][0-9.,:/ ]*( ?(€|%|h|Std\.?))?$)"));
    return figure.match(text.trimmed()).hasMatch();
}

// The figures of the rows in view, each against the room of its cell.
void CheckCells(const QTableView& table, QStringList& faults)
{
    const QAbstractItemModel* model = table.model();
    const QHeaderView* columns = table.horizontalHeader();
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    const int last = table.rowAt(table.viewport()->height() - 1);
    for (int row = std::max(0, table.rowAt(0)); row <= (last < 0 ? model->rowCount() - 1 : last); ++row)
        for (int c = 0; c < columns->count(); ++c) {
            if (columns->isSectionHidden(c) || columns->sectionSize(c) == 0)
                continue;
            const QModelIndex cell = model->index(row, c);
            const QString text = model->data(cell, Qt::DisplayRole).toString();
            const QVariant font = model->data(cell, Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table.font());
            if (IsFigure(text) && columns->sectionSize(c) < metrics.horizontalAdvance(text) + margins)
                faults << QStringLiteral("\"%1\" under \"%2\" of %3 cut")
                              .arg(text, TitleOf(*columns, c), Where(table));
        }
}

// A plain one-line label shorter than its text.
void CheckLabel(const QLabel& label, QStringList& faults)
{
    if (label.wordWrap() || label.text().isEmpty() || label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return;
    QString shown = label.text();
    if (label.buddy())
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
    if (label.contentsRect().width() - 2 * label.margin() - label.indent() < widest && label.indent() >= 0)
        faults << QStringLiteral("label \"%1\" (%2) cut: %3 of %4 px")
                      .arg(label.text(), Where(label))
                      .arg(label.contentsRect().width())
                      .arg(widest);
}

// Spin boxes and steppers narrower than the style needs for their arrows and text.
void CheckSpinBox(const QAbstractSpinBox& box, QStringList& faults)
{
    if (box.width() < box.minimumSizeHint().width())
        faults << QStringLiteral("spin box %1 squeezed: %2 of %3 px")
                      .arg(Where(box))
                      .arg(box.width())
                      .arg(box.minimumSizeHint().width());
}

QStringList CutTexts(QWidget& window)
{
    QStringList faults;
    for (const QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>())
        if (box->isVisible())
            CheckSpinBox(*box, faults);
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        if (!table->isVisible() || !table->model())
            continue;
        CheckTitles(*table->horizontalHeader(), Where(*table), faults);
        CheckCells(*table, faults);
    }
    for (const QHeaderView* header : window.findChildren<QHeaderView*>())
        if (header->isVisible() && header->orientation() == Qt::Horizontal
            && !qobject_cast<const QTableView*>(header->parentWidget()))
            CheckTitles(*header, Where(*header->parentWidget()), faults);
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            CheckLabel(*label, faults);
    return faults;
}

// The columns a worker decides by, by the title they carry; a mark column is in view on either
// screen, an amount (or a tour object's times) on the large one, and on the small one too where
// the window's buttons give way to them. A button named is pressed first (the marking mode).
struct DecisionColumns {
    const char* window;
    QStringList marks;
    QStringList amounts;
    const char* press = nullptr;
    bool amountsOnSmallScreen = false;
};

const DecisionColumns kDecisionColumns[] = {
    {"F_Rechnung", {"Wahl"}, {"Brutto"}, "sbtnSelect", true},
    {"F_Oposten", {}, {"Brutto", "Offen"}},
    {"F_OpER", {}, {"Brutto", "Bezahlt", "Offen", "Bemerkung"}},
    {"F_Adress", {"Wahl"}, {}},
    {"F_Liefschein", {}, {"Brutto"}, nullptr, true},
    {"TF_UmStatKund", {}, {"Betrag"}},
    {"TF_UmStatObj", {}, {"Betrag"}},
    {"TF_UmStatLief", {}, {"Betrag"}},
    {"TF_UmStatGesamt", {}, {"Betrag"}},
    {"F_Tour", {}, {"Von ", "Bis ", "Name"}},
};

// The amounts a worker decides by at this screen size.
QStringList AmountsInView(const DecisionColumns& d)
{
    return LargeScreen() || d.amountsOnSmallScreen ? d.amounts : QStringList();
}

void CheckColumnsInView(const QWidget& window, const QStringList& titles, QStringList& faults)
{
    for (const QString& title : titles)
        switch (ColumnSeen(window, title)) {
        case Seen::Inside:
            break;
        case Seen::Outside:
            faults << QStringLiteral("column \"%1\" out of view (window %2 wide)")
                          .arg(title)
                          .arg(window.width());
            break;
        case Seen::Missing:
            faults << QStringLiteral("no column \"%1\"").arg(title);
            break;
        }
}

// The texts of the window, and where it has decision columns, those, in the mode that shows them.
QStringList TextFaults(QWidget& window)
{
    const auto* d = std::find_if(std::begin(kDecisionColumns), std::end(kDecisionColumns),
        [&window](const DecisionColumns& c) { return window.objectName() == QLatin1String(c.window); });
    if (d == std::end(kDecisionColumns))
        return CutTexts(window);
    auto* button = d->press ? window.findChild<QAbstractButton*>(QLatin1String(d->press)) : nullptr;
    if (d->press && !button)
        return {QStringLiteral("no button %1").arg(QLatin1String(d->press))};
    QStringList faults;
    // The amounts outside the marking mode too.
    if (button)
        CheckColumnsInView(window, AmountsInView(*d), faults);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    faults << CutTexts(window);
    CheckColumnsInView(window, d->marks + AmountsInView(*d), faults);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    return faults;
}

// Every column of every grid inside its view: a picker has nothing to scroll to.
void CheckAllColumnsInView(const QWidget& window, QStringList& faults)
{
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        if (!table->isVisible() || !table->model())
            continue;
        const QHeaderView* header = table->horizontalHeader();
        for (int l = 0; l < header->count(); ++l)
            if (!header->isSectionHidden(l)
                && header->sectionViewportPosition(l) + header->sectionSize(l) > table->viewport()->width())
                faults << QStringLiteral("column \"%1\" of %2 out of view")
                              .arg(TitleOf(*header, l), Where(*table));
    }
}

// Every text of the rows in view whole: a picker is where the user reads them to choose.
void CheckTextsWhole(const QWidget& window, QStringList& faults)
{
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        if (!table->isVisible() || !table->model())
            continue;
        const QAbstractItemModel* model = table->model();
        const QHeaderView* columns = table->horizontalHeader();
        const int margins
            = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < model->rowCount(); ++row)
            for (int c = 0; c < columns->count(); ++c) {
                const QString text = model->data(model->index(row, c), Qt::DisplayRole).toString();
                if (!columns->isSectionHidden(c)
                    && columns->sectionSize(c) < table->fontMetrics().horizontalAdvance(text) + margins)
                    faults << QStringLiteral("\"%1\" under \"%2\" of %3 cut")
                                  .arg(text, TitleOf(*columns, c), Where(*table));
            }
    }
}

void AddRow(const char* table, const QVariantMap& values)
{
    AddRows({{table, values}});
}

using TextsInView = FreshProgramFolder;

} // namespace

TEST_F(TextsInView, NoTextOfAMenuWindowIsCutAndItsDecisionColumnsAreInView)
{
    ScopedMessageScript boxes;
    QStringList seen;
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        // An invoice to mark.
        AddRow("Rechkopf.DB", {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_KundenNr", 1001}, {"R_Brutto", 119.0}});
        // A tour with an object and its times.
        AddRow("Touren.DB",
            {{"TO_ID", 1}, {"TO_Nr", 1}, {"TO_Beschreibung", "Montag früh"}, {"TO_Wochentag", 1}});
        AddRow("TourObj.db",
            {{"T_TourID", 1}, {"TO_TourNr", 1}, {"TO_Objekt", 12}, {"TO_VonUhr", QTime(7, 0)},
                {"TO_BisUhr", QTime(18, 30)}});
        for (QAction* item : SweptMenuItems()) {
            SCOPED_TRACE(item->objectName().toStdString());
            boxes->clear();
            if (AnsweredYes(*item))
                boxes->enqueue(MessageAnswer::Yes);
            const Opened opened = OpenAndCheck(item, TextFaults);
            seen << opened.windows;
            EXPECT_TRUE(opened.faults.isEmpty()) << opened.faults.join(QLatin1Char('\n')).toStdString();
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    for (const DecisionColumns& d : kDecisionColumns)
        EXPECT_TRUE(seen.contains(QLatin1String(d.window))) << d.window << " was not opened";
    // A window with a month stepper.
    EXPECT_TRUE(seen.contains(QStringLiteral("F_KostsumO")));
}

TEST_F(TextsInView, PickersShowEveryColumnWithItsTitleAndFiguresWhole)
{
    ScopedMessageScript boxes;
    QStringList faults;
    QStringList pickers;
    const auto lookAndCancel = [&](QWidget* picker) {
        pickers << picker->windowTitle();
        faults << CutTexts(*picker);
        CheckAllColumnsInView(*picker, faults);
        CheckTextsWhole(*picker, faults);
        QTest::keyClick(picker, Qt::Key_Escape);
    };
    AppHooks().shell.RunMessageLoop = [&] {
        AddRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 1001}, {"K_Match", "ANTON"}, {"K_Plz", "70173"}});
        AddRow("Angkopf.DB",
            {{"R_ID", 1}, {"R_Nr", "2026-0001"}, {"R_ObjektNr", 12}, {"R_DatumErstell", QDate(2026, 12, 14)},
                {"R_Brutto", 12345.67}});
        // An article whose first name fills its field, the second left empty.
        AddRow("Artikel.db",
            {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "100001"}, {"A_Gruppe", "REINIG"},
                {"A_Bezeich1", "GLASREINIGER KONZENTRAT FÜR 10"}, {"A_Lagermenge", 12}, {"A_EkPreis", 19.9},
                {"A_Preis1", 29.9}});
        ModalScript user({lookAndCancel, lookAndCancel, lookAndCancel, lookAndCancel});
        int mwstKz = 0;
        double satz = 0;
        QString kurz;
        QString lang;
        SelectMwst(mwstKz, satz, kurz, lang, 0, 0);
        SelectKunde(1001, 300, 0, 0, QString());
        QString docNr;
        SelectVorlage(DocKindAngebot, 300, 0, 0, {}, QStringLiteral("Angebot auswählen"), 0, docNr);
        QString articleSort;
        SelectArtikelID(1, 0, 300, 0, 0, articleSort);
        return 0;
    };
    ModalScript login({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(pickers.size(), 4) << pickers.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextsInView, InvoiceEditorShowsEveryLineColumnWhole)
{
    ScopedMessageScript boxes;
    QStringList faults;
    QStringList editors;
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        AddRow("Rechkopf.DB", {{"R_ID", 1}, {"R_Nr", "*000001"}, {"R_KundenNr", 1001}, {"R_Brutto", 119.0}});
        ModalScript user({[&](QWidget* editor) {
            editors << editor->objectName();
            faults << CutTexts(*editor);
            CheckAllColumnsInView(*editor, faults);
            editor->close();
        }});
        EditRechnung(QStringLiteral("*000001"));
        return 0;
    };
    ModalScript login({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(editors, QStringList{"F_RgEdit"});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
