#pragma once

#include "platform/db/values/FieldTypes.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/ReportFormFrame.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class FormDesigner;
class TDataModule1;
class Table;

// How one line element prints: blank for some position kinds, blank when a stored amount is
// zero or the user's Suppress.txt hides it, the Partopt texts on alternative and on-demand
// lines, and the line's font style.
struct DocLineRule {
    enum class Kind {
        Plain,
        PosNr, // the dotted position number
        VatDefaultKey, // the VAT amount in the column of the default key
        VatOtherKey, // the VAT amount in the column of the other keys
        PosartKz, // the Partopt text of the line's kind
    };
    unsigned blankKinds = 0; // a bit per position kind
    QString zeroField; // blank when this field's value is below 0.001
    char suppress = 0; // 'N' net, 'G' gross, 'V' VAT: blank when Suppress.txt hides it
    bool partopt = false; // kinds 1 and 2 print Partopt texts 7 and 6 when set
    bool style = true; // takes the line font style
    Kind kind = Kind::Plain;
};

constexpr unsigned kKinds345 = (1u << 3) | (1u << 4) | (1u << 5);
constexpr unsigned kKinds35 = (1u << 3) | (1u << 5);

// A look-up field a form adds to its header or lines: result of the row of the data module's
// table whose key holds the value of keyField.
struct DocLookup {
    bool lines;
    const char* name;
    TFieldType type;
    int size;
    const char* keyField;
    Table* TDataModule1::*table;
    const char* key;
    const char* result;
};

// The header and lines a form reads: those the data module's tables name; without them the
// form's fixed tables.
struct DocTables {
    Table* TDataModule1::*header = nullptr;
    Table* TDataModule1::*lines = nullptr;
};

// What a business document's form changes in the invoice's design and rules. Element names in
// renames, removed and the default-visibility lists are the invoice's names; everything else
// names the form's own elements.
struct DocumentFormSpec {
    QString reportName;
    QString title;
    QString docTitle; // L_Titel and L_Titel2
    QString headerObjectName = QStringLiteral("TabRgKopf");
    QString linesObjectName = QStringLiteral("TabRgSatz");
    QString headerTable; // fixed table names; empty: chosen by the form
    QString linesTable;
    // Lines in the sub-detail QRSubDetail1 with the totals in QRBand2 instead of DetailBand1 and
    // SummaryBand1.
    bool linesInSubDetail = false;
    bool emptyLineWithoutLines = false; // a document without lines prints one empty line
    QMap<QString, QString> renames;
    QStringList removed;
    QStringList shown;
    QStringList hidden;
    QMap<QString, QString> captions;
    QMap<QString, QString> masks;
    QMap<QString, QString> fields;
    QStringList rightAligned;
    QMap<QString, QRect> geometry;
    QMap<QString, DocLineRule> lineRules; // starts as the invoice's
    bool boldSubtotal = true;
    bool subtotalNeedsNetOnly = false; // otherwise net or gross column
    bool readSuppress = true;
    bool copyMark = true;
    bool managePosArt = false; // opens the position-kind table for the run when closed
    bool carryCaptionBlankAtEnd = false; // L_Uebertrag too
    QString vatSumCaption; // empty: names the rates the lines were charged with
    QString rateSuffix = QStringLiteral(" %");
    QString ratePrefix; // before the rates of the columns and sums per key
    QString rateSumPrefix; // before the rates of the VAT sums per key
    QString termsBaseDateField = QStringLiteral("R_DatumDruck");
    std::vector<DocLookup> lookups;
    // Elements the form adds to a band of the shared design ("PageHeader", "Title",
    // "ColumnHeader", "Lines"); data texts read the lines on "Lines", else the header.
    QMap<QString, std::vector<FormItem>> items;
    QStringList unbound; // elements that print nothing: they read no table
    QMap<QString, int> fontSizes;
    // By ReportSourceKind: documents, open items, templates.
    std::array<DocTables, 3> sources = {};
};

// The invoice's rules for its line elements.
QMap<QString, DocLineRule> InvoiceLineRules();

// One business document (invoice, credit note, quotation, order, delivery note): letterhead and
// address on page 1, the lines with a carry-over between pages, the totals with their VAT rates,
// the payment terms and the letter footer, read from a header and its lines on
// ReportDatabaseName. A form passes its DocumentFormSpec. The carry-over adds the lines' field
// values in the band events, never the printed texts; printing writes nothing to the tables.
class DocumentForm : public Report
{
public:
    explicit DocumentForm(DocumentFormSpec spec);
    ~DocumentForm() override;

    std::unique_ptr<Table> TabRgKopf;
    std::unique_ptr<Table> TabRgSatz;
    std::unique_ptr<Table> TabAdrRef0;
    std::unique_ptr<Table> TabAdrRef1;
    std::unique_ptr<Table> TabAdrRef2;

    // Run flags, set by the entry.
    bool MaskDocNumber = false;
    bool SuppressNet = false;
    bool SuppressGross = false;
    bool SuppressVat = false;
    QString ReportLayoutFile;

    // Per pass: pages finished, net sum of the normal lines printed so far, kind of the line.
    int PageCounter = 0;
    double CarryOverSum = 0;
    int CurrentPosArt = 0;

    // Prints or previews the document with that R_ID; nothing when there is none.
    void RunReport(int rId, bool preview);

    const DocumentFormSpec& spec() const { return spec_; }
    // The form's name of an invoice element; empty when the form leaves it out.
    QString nameOf(const QString& invoiceName) const;

protected:
    // Builds the design; called once by the form's constructor after its own tables exist.
    void build();
    // Elements the form adds to a band of the shared design: the spec's items.
    virtual void addElements(const QString& band, FormDesigner& d);
    void setTableNames();
    virtual void openExtraTables() { }
    virtual void closeExtraTables() { }
    virtual void afterLocate() { }

private:
    void design();
    void applySpecOverrides();
    void connectEvents();
    void connectLineRules();
    void openDocumentTables();
    void closeDocumentTables();
    bool anyShownElementOn(const Table* table) const;
    void setVatCaptions();
    // The elements of a VAT key's line (L_MwstSatz<key>, R_Netto<key>, R_Mwst<key> and the rate
    // captions of keys 1 and 2).
    QList<ReportElement*> vatLine(int key) const;
    // At print time: the lines of keys the document does not use are left out, and the VAT of
    // all lines where it would repeat a single one; the others close up with what stands under
    // them. A layout that shows no key's tax keeps its place.
    void layoutVatLines();
    // "Zeitraum:" prints only with a period after it.
    void hideEmptyPeriod();
    void applyCopyMark();
    void setLineFontStyle(ReportElement& e) const;
    bool shown(const char* name) const;
    int lineKind() const;
    double lineValue(const QString& field) const;

    DocumentFormSpec spec_;
    bool posArtOpened_ = false;
};

// The entry of a document form R: prints (preview false) or previews the document with that R_ID;
// with maskNumber its number and year print as "*****". Nothing while the form prints already.
template <typename R> void RunDocumentForm(int rId, bool maskNumber, bool preview, const QString& layoutFile)
{
    RunReportEntry<R>(layoutFile, [&](R& report) {
        report.MaskDocNumber = maskNumber;
        report.ReportLayoutFile = layoutFile;
        report.RunReport(rId, preview);
    });
}
