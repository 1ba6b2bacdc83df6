/*
 * Lays out one object per detail band, with address data on the left, contact data in the middle
 * and notes on the right. The constructor does the whole job: it opens up the bands in order and
 * then walks a table of positions to place captions and values. The form owns the table its
 * elements are bound to, and the create function returns it without starting any output.
 */
#include "platform/db/table/Table.h"
#include "printforms/frame/ReportFormDesign.h"
#include "printforms/frame/SimpleListReports.h"

#include <memory>

// The object selection list (form type 75000): a design for the layout editor only. No window of
// the program provides its table, so it has no entry; its fields are those of the objects.

namespace
{

class TQRKundList02 : public Report
{
public:
    TQRKundList02()
        : Report(QStringLiteral("QRKundList02"))
        , objects_(std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB")))
    {
        title = QStringLiteral("Druck Kundenliste Auswahl");
        // Rows for the detail band come from the form's own table; the form borrows the pointer
        // here, while objects_ keeps the ownership.
        dataSet = objects_.get();
        FormDesigner d(*this);
        Table* o = objects_.get();

        LineBelow(d.band(QStringLiteral("PageHeaderBand1"), BandType::PageHeader, 14));
        Bold(Size(
            d.label(QStringLiteral("L_Titel"), QStringLiteral("Objekt-Liste per:"), Mm(0, 1, 45, 6)), 12));
        Bold(Size(d.label(QStringLiteral("L_Datum"), QString(), Mm(45, 1, 40, 6)), 12));
        d.label(QStringLiteral("L_Filter"), QStringLiteral("Filter-Ausdruck:"), Mm(0, 8, 25, 4));
        d.label(QStringLiteral("L_FilterTerm"), QString(), Mm(25, 8, 120, 4));
        d.pageNumber({.number = "QR_Seite", .top = 1});

        d.band(QStringLiteral("TitleBand1"), BandType::Title, 0);

        LineBelow(d.band(QStringLiteral("DetailBand1"), BandType::Detail, 40));
        // Caption and field pairs in two columns, the notes on the right.
        struct Row {
            // Null for a value that needs no caption of its own, such as O_Ort, which shares
            // "Plz/Ort:" with O_Plz.
            const char* label;
            const char* caption;
            // Null for a row that places just a caption; the value of "Name3:" follows in a later
            // row with the same x and y.
            const char* text;
            const char* field;
            double x;
            double y;
            double width; // of the text, which stands 20 mm right of x
        };
        // Postcode and town share the space of one 38 mm value: O_Plz covers 20 to 31 mm, O_Ort
        // starts at 12 + 20 = 32 and ends at 58, level with the values above.
        const Row rows[] = {
            {"L_Match", "Matchcode:", "O_Match", "O_Match", 0, 1, 38},
            {nullptr, nullptr, "RE_Notizen", "O_Notizen", 100, 1, 60},
            {"L_Name1", "Name1:", "O_Name1", "O_Name1", 0, 5, 38},
            {"L_Name2", "Name2:", "O_Name2", "O_Name2", 0, 9, 38},
            {"L_Name3", "Name3:", nullptr, nullptr, 0, 13, 0},
            {"L_Strasse", "Straße:", nullptr, nullptr, 0, 17, 0},
            {nullptr, nullptr, "O_Name3", "O_Name3", 0, 13, 38},
            {nullptr, nullptr, "O_Strasse", "O_Strasse", 0, 17, 38},
            {"L_Plz_Ort", "Plz/Ort:", "O_Plz", "O_Plz", 0, 21, 11},
            {nullptr, nullptr, "O_Ort", "O_Ort", 12, 21, 26},
            {"L_Telefon", "Telefon:", "O_Telefon", "O_Telefon", 60, 5, 38},
            {"L_Telefax", "Telefax:", "O_Fax", "O_Fax", 60, 9, 38},
            {"L_Handy", "Handy:", "O_Handy", "O_Handy", 60, 13, 38},
            {"L_Selektion", "Selektion:", "O_Selektion", "O_Selektion", 60, 17, 38},
            {"L_Grund", "Grund:", nullptr, nullptr, 60, 21, 0},
            {"L_Termin", "Termin:", nullptr, nullptr, 60, 25, 0},
            {nullptr, nullptr, "O_Grund", "O_Grund", 60, 21, 38},
            {nullptr, nullptr, "O_Termin", "O_Termin", 60, 25, 38},
            {"L_Nr", "Objekt-Nr:", "O_Nr", "O_Nr", 0, 25, 38},
        };
        for (const Row& r : rows) {
            if (r.label)
                Bold(
                    d.label(QString::fromLatin1(r.label), QString::fromUtf8(r.caption), Mm(r.x, r.y, 20, 4)));
            if (!r.text)
                continue;
            // The prefix RE_ selects a rich text, which starts at x itself in a fixed box of 80 by
            // 24 mm, without the 20 mm kept free for a caption.
            if (QByteArray(r.text).startsWith("RE_"))
                d.rich(QString::fromLatin1(r.text), o, QString::fromLatin1(r.field), Mm(r.x, r.y, 80, 24));
            else
                d.text(QString::fromLatin1(r.text), o, QString::fromLatin1(r.field),
                    Mm(r.x + 20, r.y, r.width, 4));
        }
        Off(d.rich(QStringLiteral("RE_Objektinfo"), o, QStringLiteral("O_Beschreibung"), Mm(0, 30, 180, 8)));
    }

private:
    // Must live as long as the form, because dataSet and the placed elements refer to this table.
    std::unique_ptr<Table> objects_;
};

} // namespace

std::unique_ptr<Report> CreateTQRKundList02()
{
    return std::make_unique<TQRKundList02>();
}
