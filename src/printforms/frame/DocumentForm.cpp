/*
 * Prints or previews one business document from a header row and the line rows linked to it,
 * shaped by the form's spec. build() creates the elements, applies the spec's changes and hangs
 * handlers on them; RunReport then opens the tables, finds the header, fits captions and
 * visibility to its data and starts the output. During output the line band stores the kind of the
 * current line in CurrentPosArt before its elements print, and the line rules, the font style and
 * the carry-over read it from there. Flags and header values are read at print time, because they
 * are set only after the handlers exist.
 */
#include "printforms/frame/DocumentForm.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaTexts.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/db/values/Field.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/registry/PrintFormShellHooks.h"

#include <QLocale>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace
{

const QString kDocMask = QStringLiteral("*****");

// Amounts are doubles, so an exact comparison with 0 could miss a rounding remainder. 0.0004 and
// -0.0004 count as zero, while one cent (0.01) does not.
bool IsNearZero(double v)
{
    return std::fabs(v) < 0.001;
}

// The range test comes first because shifting by a negative number or by 32 and more is undefined.
// With kKinds35 (bits 3 and 5, value 40) kind 3 gives 40 & 8 and is true, kind 4 gives 40 & 16 and
// is false.
bool KindIn(unsigned kinds, int kind)
{
    return kind >= 0 && kind < 32 && (kinds & (1u << kind)) != 0;
}

} // namespace

// The map's keys are element names, while zeroField is a field of the line table; the two can
// differ in case, as in S_Epreis and S_EPreis. The braces fill DocLineRule by position, so a new
// member in the middle of the struct would shift the values here.
QMap<QString, DocLineRule> InvoiceLineRules()
{
    using K = DocLineRule::Kind;
    QMap<QString, DocLineRule> rules;
    rules[QStringLiteral("S_Pos")] = {kKinds345, {}, 0, false, true, K::PosNr};
    rules[QStringLiteral("S_Menge")] = {kKinds345, QStringLiteral("S_Menge")};
    for (const char* name : {"S_Mgeinh", "S_MwstKz", "S_MwstSatz", "S_Art", "S_ProvisID", "S_ProvisName",
             "S_ErfassDatum", "S_Kostenart", "S_ArtLeistNr"})
        rules[QString::fromLatin1(name)] = {kKinds345};
    rules[QStringLiteral("S_Epreis")] = {0, QStringLiteral("S_EPreis")};
    // The amounts have no blank kinds and vanish only when zero or suppressed. The net column is
    // the one rule with partopt set, so the texts for alternative and on-demand lines appear
    // there.
    rules[QStringLiteral("S_Netto")] = {0, QStringLiteral("S_Netto"), 'N', true};
    rules[QStringLiteral("S_Brutto")] = {0, QStringLiteral("S_Brutto"), 'G'};
    rules[QStringLiteral("S_MwstBetrag")] = {0, QStringLiteral("S_MwstBetrag"), 'V'};
    rules[QStringLiteral("S_MwstBetrag16")]
        = {kKinds35, QStringLiteral("S_MwstBetrag"), 'V', false, true, K::VatDefaultKey};
    rules[QStringLiteral("S_MwstBetrag8")]
        = {kKinds35, QStringLiteral("S_MwstBetrag"), 'V', false, true, K::VatOtherKey};
    rules[QStringLiteral("PosartKz")] = {0, {}, 0, false, true, K::PosartKz};
    // An empty rule still matters: it blanks nothing on a filled line, but it gives the element a
    // handler that applies the line's font style.
    rules[QStringLiteral("S_Kurztext")] = {};
    return rules;
}

// The base class reads spec.reportName before spec_ takes over the contents, since bases are
// initialised first. In the body only spec_ may be used, because the parameter has been moved
// from.
DocumentForm::DocumentForm(DocumentFormSpec spec)
    : Report(spec.reportName)
    , TabRgKopf(std::make_unique<Table>())
    , TabRgSatz(std::make_unique<Table>())
    , TabAdrRef0(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
    , TabAdrRef1(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
    , TabAdrRef2(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Adress.DB")))
    , spec_(std::move(spec))
{
    title = spec_.title;
    firstPageHeader = false;
    // With a sub-detail the band itself steps through the lines, so the report gets no data set of
    // its own.
    dataSet = spec_.linesInSubDetail ? nullptr : TabRgSatz.get();

    TabRgKopf->setObjectName(spec_.headerObjectName);
    TabRgSatz->setObjectName(spec_.linesObjectName);
    TabRgSatz->setIndexName(QStringLiteral("S_IRef"));
    // The lines follow the header's current row through R_ID. That is why RunReport only has to
    // locate the header and sets no filter on the lines.
    TabRgSatz->setMasterFields(QStringLiteral("R_ID"));
    TabRgSatz->setMasterSource(TabRgKopf.get());
    int n = 0;
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get()}) {
        t->setObjectName(QStringLiteral("TabAdrRef%1").arg(n));
        t->setReadOnly(true);
        // n is raised only after its second use, so the object name and the master field carry the
        // same number: TabAdrRef0 goes with R_AnrID0.
        t->setMasterFields(QStringLiteral("R_AnrID%1").arg(n++));
        t->setMasterSource(TabRgKopf.get());
    }
    // The look-up fields point into the data module's tables, so without a data module the form is
    // built without them.
    if (!DataModule1)
        return;
    TabRgSatz->addLookupField(QStringLiteral("PosartText"), ftString, 10, QStringLiteral("S_PosArt"),
        DataModule1->TabPosArt, QStringLiteral("A_Nr"), QStringLiteral("A_Text"));
    // The look-up is added only when the form keeps the S_ProvisName element, which reads it.
    if (!nameOf(QStringLiteral("S_ProvisName")).isEmpty())
        TabRgSatz->addLookupField(QStringLiteral("ProvisName"), ftString, 40, QStringLiteral("S_ProvisID"),
            DataModule1->TabPersonal, QStringLiteral("P_ID"), QStringLiteral("P_Match"));
    for (const DocLookup& l : spec_.lookups)
        (l.lines ? TabRgSatz : TabRgKopf)
            ->addLookupField(QString::fromLatin1(l.name), l.type, l.size, QString::fromLatin1(l.keyField),
                DataModule1->*l.table, QString::fromLatin1(l.key), QString::fromLatin1(l.result));
}

DocumentForm::~DocumentForm() = default;

// The order matters: the overrides need the elements from design(), and the line rules come last
// because a rule assigns onPrint and so replaces a handler connectEvents() gave the same element.
// The derived constructor has to call this, since a virtual addElements() called from the base
// constructor would not reach the derived override.
void DocumentForm::build()
{
    design();
    applySpecOverrides();
    connectEvents();
    connectLineRules();
}

void DocumentForm::addElements(const QString& band, FormDesigner& d)
{
    const auto items = spec_.items.constFind(band);
    if (items != spec_.items.cend())
        PlaceFormItems(d, band == QLatin1String("Lines") ? TabRgSatz.get() : TabRgKopf.get(), *items);
}

// Removal wins over a rename: a name that stands in both gives an empty string. A name in neither
// comes back unchanged.
QString DocumentForm::nameOf(const QString& invoiceName) const
{
    if (spec_.removed.contains(invoiceName))
        return {};
    return spec_.renames.value(invoiceName, invoiceName);
}

// The visibility lists hold invoice names and skip elements the form lacks. The later groups use
// the result of element() without a test, so their keys have to name elements that exist.
void DocumentForm::applySpecOverrides()
{
    for (const QString& n : spec_.shown)
        if (ReportElement* e = findElement(nameOf(n)))
            e->enabled = true;
    // Runs after the shown list, so a name in both lists ends up hidden.
    for (const QString& n : spec_.hidden)
        if (ReportElement* e = findElement(nameOf(n)))
            e->enabled = false;
    for (auto it = spec_.captions.begin(); it != spec_.captions.end(); ++it)
        element(it.key())->caption = it.value();
    for (auto it = spec_.masks.begin(); it != spec_.masks.end(); ++it)
        element(it.key())->mask = it.value();
    for (auto it = spec_.fields.begin(); it != spec_.fields.end(); ++it) {
        element(it.key())->dataField = it.value();
        // Worked out again because the new field may be a number where the old one was text, or
        // the other way round.
        element(it.key())->keepWhole = IsNumberField(it.value());
    }
    for (const QString& n : spec_.rightAligned)
        Right(element(n));
    for (auto it = spec_.geometry.begin(); it != spec_.geometry.end(); ++it)
        element(it.key())->setGeometry(it.value());
    if (!spec_.vatSumCaption.isEmpty())
        element(QStringLiteral("L_SummeMwst"))->caption = spec_.vatSumCaption;
    // Without a data set the element also stops counting in anyShownElementOn(), so it no longer
    // causes an address table to be opened.
    for (const QString& n : spec_.unbound)
        element(n)->dataSet = nullptr;
    for (auto it = spec_.fontSizes.begin(); it != spec_.fontSizes.end(); ++it)
        element(it.key())->font.size = it.value();
}

int DocumentForm::lineKind() const
{
    return FieldAsIntDef(TabRgSatz.get(), QStringLiteral("S_PosArt"), 0);
}

double DocumentForm::lineValue(const QString& field) const
{
    return FieldAsFloatDef(TabRgSatz.get(), field, 0);
}

bool DocumentForm::shown(const char* name) const
{
    const ReportElement* e = findElement(QString::fromLatin1(name));
    return e && e->enabled;
}

// The same element prints line after line, so each style is set or cleared every time; otherwise
// the italics of an alternative line would stay on for the next normal one. Without boldSubtotal
// the bold style is not touched and keeps what the layout gave it.
void DocumentForm::setLineFontStyle(ReportElement& e) const
{
    if (spec_.boldSubtotal)
        e.font.setStyle(fsBold, CurrentPosArt == PosArtZwischensumme);
    e.font.setStyle(fsItalic, CurrentPosArt == PosArtAlternativ || CurrentPosArt == PosArtBedarf);
}

void DocumentForm::connectEvents()
{
    beforePrint = [this](Report&) {
        PageCounter = 0;
        CarryOverSum = 0;
        CurrentPosArt = 0;
    };
    onEndPage = [this](Report&) { ++PageCounter; };

    // A last page that holds only the totals has no column headings.
    band(QStringLiteral("QRBand1"))->beforePrint
        = [this](ReportBand&, bool& print) { print = !TabRgSatz->eof(); };

    // The band name has to match the one design() chose from the same switch.
    ReportBand* lines
        = band(spec_.linesInSubDetail ? QStringLiteral("QRSubDetail1") : QStringLiteral("DetailBand1"));
    lines->printIfEmpty = spec_.emptyLineWithoutLines;
    lines->beforePrint = [this](ReportBand&, bool& print) {
        // Without lines there is no row whose kind could be read, so the decision falls before
        // lineKind() is called.
        if (TabRgSatz->isEmpty()) {
            print = spec_.emptyLineWithoutLines;
            return;
        }
        CurrentPosArt = lineKind();
        // A subtotal line prints only where a column can show its amount. With the net column off
        // and gross on it prints, unless subtotalNeedsNetOnly is set; with both off it is dropped.
        if (CurrentPosArt == PosArtZwischensumme)
            print = shown("S_Netto") || (!spec_.subtotalNeedsNetOnly && shown("S_Brutto"));
    };
    // The carry-over adds the stored net amounts of the normal lines, whatever the layout shows.
    lines->afterPrint = [this](ReportBand&, bool printed) {
        if (!printed)
            return;
        // Subtotals are left out because they would count the same lines twice. Lines of 100.10
        // and 50.25 give 150.35, and a following subtotal of 150.35 leaves it there. Rounding
        // after each addition keeps small binary errors from piling up over a long document.
        if (CurrentPosArt == PosArtNormal)
            CarryOverSum = RoundMoney(CarryOverSum + lineValue(QStringLiteral("S_Netto")));
        // The break comes after the line's own band has printed, so the next line is the first on
        // the new page.
        if (CurrentPosArt == PosArtNeueSeite)
            newPage();
    };

    // "@" in a line text prints as two blanks; the stored text stays as it is.
    if (ReportElement* e = findElement(nameOf(QStringLiteral("S_Bezeichnung"))))
        e->onPrint = [](ReportElement&, QString& text) { text = AtSignsToBlanks(text); };

    for (const char* name : {"R_RgNr1", "R_RgNr2", "R_Rechnungsjahr"})
        if (ReportElement* e = findElement(nameOf(QString::fromLatin1(name))))
            e->onPrint = [this](ReportElement&, QString& text) {
                // Tested while printing, because the entry sets MaskDocNumber after the form has
                // been built. The mask has a fixed length and so does not show how long the number
                // is.
                if (MaskDocNumber)
                    text = kDocMask;
            };
    auto carryOver = [this](ReportElement&, QString& text) {
        text = reachedEnd() ? QString() : MoneyToStr(1, CarryOverSum);
    };
    auto blankAtEnd = [this](ReportElement&, QString& text) {
        if (reachedEnd())
            text.clear();
    };
    const char* const carryElements[] = {"lb_Uebertrag", "lb_Uebertrag0", "L_Uebertrag0", "L_Uebertrag"};
    // The first two names are the amounts, the last two their captions. Index 3 is the caption in
    // the continuation header; it stays visible at the end unless the spec asks for it to be
    // blanked.
    for (int i = 0; i < 4; ++i) {
        ReportElement* e = findElement(nameOf(QString::fromLatin1(carryElements[i])));
        if (!e || (i == 3 && !spec_.carryCaptionBlankAtEnd))
            continue;
        if (i < 2)
            e->onPrint = carryOver;
        else
            e->onPrint = blankAtEnd;
    }
    // A document without lines may have no totals stored; its totals are zero all the same.
    for (const char* name : {"R_SummeNetto", "R_SummeMwst", "R_SummeBrutto"})
        if (ReportElement* e = findElement(nameOf(QString::fromLatin1(name))))
            e->onPrint = [](ReportElement& el, QString& text) {
                const Field* f = el.dataSet ? el.dataSet->findField(el.dataField) : nullptr;
                // The type is tested because a spec can bind the element to another field: an
                // empty text field stays empty, and only a null number prints as zero, in the
                // element's mask if it has one.
                if (f && f->isNull() && (f->dataType() == ftCurrency || f->dataType() == ftFloat))
                    text = el.mask.isEmpty() ? MoneyToStr(1, 0) : FormatFloat(el.mask, 0);
            };
    if (ReportElement* terms = findElement(nameOf(QStringLiteral("R_Zahlungsbed"))))
        terms->onPrint = [this](ReportElement&, QString& text) {
            // The hook is optional; when it is not set, the stored terms print unchanged.
            // Otherwise the stored text goes in with days, base date, gross amount and discounts,
            // and the hook's answer replaces it.
            if (!PrintFormShell().ExpandZahlBedText.isSet())
                return;
            Table* k = TabRgKopf.get();
            text = PrintFormShell().ExpandZahlBedText(text,
                FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage"), 0),
                FieldAsIntDef(k, QStringLiteral("R_ZahlBedTage2"), 0),
                FieldAsDateDef(k, spec_.termsBaseDateField, NoDate),
                FieldAsFloatDef(k, QStringLiteral("R_Brutto"), 0),
                FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto"), 0),
                FieldAsFloatDef(k, QStringLiteral("R_ZahlBedSkonto2"), 0));
        };
    if (ReportElement* longDate = findElement(nameOf(QStringLiteral("R_RgDatumLang"))))
        longDate->onPrint = [](ReportElement&, QString& text) {
            // The date is parsed from the text already formatted for the element, not read from
            // the field. Day 5 in March prints as "05.März." and the year, with German month names
            // whatever the system's language. Text that is no valid date is left as it is.
            const QDate date = DateFromDateValue(TextToDate(text));
            if (date.isValid())
                text = QStringLiteral("%1.%2.%3")
                           .arg(date.day(), 2, 10, QLatin1Char('0'))
                           .arg(QLocale(QLocale::German).monthName(date.month()))
                           .arg(date.year());
        };
    // Line texts come from several editors, each storing its own font and size: they print in
    // the element's font and size, keeping bold, italics, underlining and colours.
    if (ReportElement* lineText = findElement(nameOf(QStringLiteral("S_Bezeichnung"))))
        lineText->onRichText = [](ReportElement& e, QTextDocument& doc) {
            const QFont font = e.font.toQFont();
            QTextCharFormat uniform;
            uniform.setFontFamilies({font.family()});
            uniform.setFontPointSize(font.pointSizeF());
            QTextCursor all(&doc);
            all.select(QTextCursor::Document);
            // Merging changes just the properties set in uniform, the family and the size. Setting
            // the format instead would wipe out bold, italics and colours.
            all.mergeCharFormat(uniform);
        };
    for (int i = 1; i <= 3; ++i)
        if (ReportElement* e = findElement(QStringLiteral("A_AdressZweck%1").arg(i)))
            e->onPrint = [this, i](ReportElement&, QString& text) {
                // The elements count from 1 and the header fields from 0, so A_AdressZweck1 prints
                // R_AdrZweck0.
                text = FieldAsStrDef(TabRgKopf.get(), QStringLiteral("R_AdrZweck%1").arg(i - 1), QString());
            };
}

void DocumentForm::connectLineRules()
{
    using K = DocLineRule::Kind;
    for (auto it = spec_.lineRules.begin(); it != spec_.lineRules.end(); ++it) {
        ReportElement* e = findElement(it.key());
        if (!e)
            continue;
        // The handler keeps its own copy of the rule, since it runs long after this loop has
        // ended.
        const DocLineRule rule = it.value();
        e->onPrint = [this, rule](ReportElement& el, QString& text) {
            if (TabRgSatz->isEmpty()) {
                text.clear();
                return;
            }
            const int kind = CurrentPosArt;
            bool blank = KindIn(rule.blankKinds, kind);
            if (!rule.zeroField.isEmpty() && IsNearZero(lineValue(rule.zeroField)))
                blank = true;
            const bool suppressed = (rule.suppress == 'N' && SuppressNet)
                || (rule.suppress == 'G' && SuppressGross) || (rule.suppress == 'V' && SuppressVat);
            // A subtotal keeps its amount even in a suppressed column: with SuppressNet the net
            // amounts of normal lines disappear and the subtotal still prints.
            if (suppressed && kind != PosArtZwischensumme)
                blank = true;
            if (rule.kind == K::VatDefaultKey || rule.kind == K::VatOtherKey) {
                const bool defaultKey
                    = FieldAsIntDef(TabRgSatz.get(), QStringLiteral("S_MwstKz"), 0) == DefaultMwstKz;
                // A line's VAT shows in just one of the two columns. If the line has the default
                // key, the VatOtherKey element is blanked; with another key the VatDefaultKey
                // element is.
                if (defaultKey != (rule.kind == K::VatDefaultKey))
                    blank = true;
            }
            if (blank)
                text.clear();
            else if (rule.kind == K::PosNr)
                text = PosNrDisplayText(text);
            // Stands outside the chain above because this text replaces whatever the element held,
            // blanked or not. Kinds outside 0 to 4 print nothing.
            if (rule.kind == K::PosartKz)
                text = kind >= 0 && kind <= 4 ? PartoptTexts[size_t(kind)] : QString();
            // Comes after the blanking on purpose of the result: an alternative line whose net is
            // zero or suppressed still prints its text. An empty Partopt text leaves the result
            // reached so far.
            if (rule.partopt) {
                if (kind == PosArtAlternativ && !PartoptTexts[6].isEmpty())
                    text = PartoptTexts[6];
                if (kind == PosArtBedarf && !PartoptTexts[5].isEmpty())
                    text = PartoptTexts[5];
            }
            if (rule.style)
                setLineFontStyle(el);
        };
    }
}

bool DocumentForm::anyShownElementOn(const Table* table) const
{
    // Bands are passed over before the cast, since only the other components are treated as
    // ReportElement. Disabled elements do not count.
    for (const ReportComponent* c : components())
        if (!c->isBand() && c->enabled && static_cast<const ReportElement*>(c)->dataSet == table)
            return true;
    return false;
}

// The names are taken from the data module's tables at each opening. A source kind above the
// templates uses entry 0, the documents; a source entry with a member pointer needs DataModule1 to
// exist.
void DocumentForm::setTableNames()
{
    const DocTables& source = spec_.sources[ReportSourceKind <= ReportSourceTemplates ? ReportSourceKind : 0];
    const auto tableName = [](Table* TDataModule1::*table, const QString& fixed) {
        return table ? (DataModule1->*table)->tableName() : fixed;
    };
    TabRgKopf->setTableName(tableName(source.header, spec_.headerTable));
    TabRgSatz->setTableName(tableName(source.lines, spec_.linesTable));
}

void DocumentForm::openDocumentTables()
{
    // Closing first lets the database and table names be set on closed tables, also when an
    // earlier run left them open.
    closeDocumentTables();
    TabRgKopf->setDatabaseName(ReportDatabaseName);
    TabRgSatz->setDatabaseName(ReportDatabaseName);
    setTableNames();
    TabRgKopf->open();
    // The position-kind texts come from the data module's table; a form that opens it for the
    // run closes it again.
    if (spec_.managePosArt && DataModule1 && !DataModule1->TabPosArt->isActive()) {
        // Opened before the lines, because their PosartText look-up reads this table.
        DataModule1->TabPosArt->open();
        posArtOpened_ = true;
    }
    TabRgSatz->open();
    // The extra addresses are read only when the layout shows one of their fields.
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get()})
        if (anyShownElementOn(t))
            t->open();
    // The form's own tables open after the header and lines and close before them, so they can
    // depend on both.
    openExtraTables();
    if (spec_.readSuppress)
        ReadSuppressFlags(ReportLayoutFile, SuppressNet, SuppressGross, SuppressVat);
}

void DocumentForm::closeDocumentTables()
{
    closeExtraTables();
    for (Table* t : {TabAdrRef0.get(), TabAdrRef1.get(), TabAdrRef2.get(), TabRgKopf.get(), TabRgSatz.get()})
        t->close();
    // The flag keeps the form from closing a table that someone else had open before the run.
    if (posArtOpened_) {
        posArtOpened_ = false;
        DataModule1->TabPosArt->close();
    }
}

void DocumentForm::setVatCaptions()
{
    double rate0 = 0;
    double rate1 = 0;
    double rate2 = 0;
    GetDocMwstRates(*TabRgKopf, rate0, rate1, rate2);
    auto caption = [this](double rate) { return FloatToStrLocal(1, 1, rate) + spec_.rateSuffix; };
    const QString prefix[] = {spec_.ratePrefix, spec_.ratePrefix, spec_.rateSumPrefix};
    // The numbers in these names do not fix the rate: the "8" elements show rate2 and the "16"
    // elements rate1, whatever the document's rates are.
    const char* const reduced[] = {"L_Mwst8", "L_Mwst8_2", "L_Mwst8Summe"};
    const char* const full[] = {"L_Mwst16", "L_Mwst16_2", "L_Mwst16Summe"};
    for (int i = 0; i < 3; ++i) {
        if (ReportElement* e = findElement(QString::fromLatin1(reduced[i])))
            e->caption = prefix[i] + caption(rate2);
        if (ReportElement* e = findElement(QString::fromLatin1(full[i])))
            e->caption = prefix[i] + caption(rate1);
    }
    const double keyRates[] = {rate0, rate1, rate2};
    for (int key = 0; key < 3; ++key)
        if (ReportElement* e = findElement(nameOf(QStringLiteral("L_MwstSatz%1").arg(key))))
            e->caption.replace(QLatin1Char('#'), caption(keyRates[key]));

    ReportElement* sum = findElement(QStringLiteral("L_SummeMwst"));
    // A fixed caption from the spec was already set by applySpecOverrides(), so the lines need not
    // be read.
    if (!sum || !spec_.vatSumCaption.isEmpty())
        return;
    // The total's caption names the rates the lines were charged with, not a fixed rate.
    QList<double> rates;
    // This moves the line table to its end. RunReport has to return to the first line afterwards,
    // or the column headings would find no lines left and stay away.
    for (TabRgSatz->first(); !TabRgSatz->eof(); TabRgSatz->next()) {
        if (lineKind() != PosArtNormal || IsNearZero(lineValue(QStringLiteral("S_MwstBetrag"))))
            continue;
        // Rounding to two decimals makes 6.999999 and 7 the same rate, so it is listed once.
        const double rate = std::round(lineValue(QStringLiteral("S_Mwst")) * 100) / 100;
        if (!rates.contains(rate))
            rates << rate;
    }
    std::sort(rates.begin(), rates.end());
    QStringList captions;
    for (const double r : rates)
        captions << caption(r);
    // Taxed lines at 19 and 7 give both rates in ascending order, joined by " / ". With no taxed
    // line the caption names rate 0.
    sum->caption = QStringLiteral("zzgl. %1 Mwst")
                       .arg(captions.isEmpty() ? caption(0) : captions.join(QStringLiteral(" / ")));
}

void DocumentForm::hideEmptyPeriod()
{
    ReportElement* label = findElement(nameOf(QStringLiteral("L_Zeitraum")));
    const ReportElement* period = findElement(nameOf(QStringLiteral("R_Zeitraumtext")));
    // Blanks alone count as empty. If the form has no period element, or one that reads no table,
    // the label is left as it was.
    if (label && period && period->dataSet
        && FieldAsStrDef(period->dataSet, period->dataField, QString()).trimmed().isEmpty())
        label->enabled = false;
}

void DocumentForm::applyCopyMark()
{
    ReportElement* kopie = findElement(QStringLiteral("L_Kopie"));
    if (!kopie)
        return;
    // The mark can only be switched off here: an element the layout has disabled stays off. With
    // R_Drucke at 0 the print is unmarked, from 1 on it carries the mark.
    kopie->enabled = spec_.copyMark && kopie->enabled && CopyMarkSwitchOn()
        && FieldAsIntDef(TabRgKopf.get(), QStringLiteral("R_Drucke"), 0) > 0;
}

void DocumentForm::RunReport(int rId, bool preview)
{
    // Closes the tables on every way out, including the early return and an exception. It is
    // created before the tables are opened, so a failure halfway through opening is covered too.
    struct Closing {
        DocumentForm& form;
        ~Closing() { form.closeDocumentTables(); }
    } closing{*this};
    openDocumentTables();
    if (!TabRgKopf->locate(QStringLiteral("R_ID"), rId))
        return;
    // The steps from here on read the located header row, so none of them may move above locate().
    // The form's own hook runs first and can prepare data for the captions.
    afterLocate();
    ApplyCompanyLogo(findElement(QStringLiteral("F_Logo")));
    setVatCaptions();
    layoutVatLines();
    hideEmptyPeriod();
    applyCopyMark();
    // The column heading prints while lines remain, also when a sub-detail band holds them.
    TabRgSatz->first();
    CarryOverSum = 0;
    PageCounter = 0;
    OutputReportForm(*this, preview);
}
