/*
 * Writes the rows of one table to a delimited text file, as a stored definition describes it. The
 * definition row gives source table, filter, separator and output path, and its lines give the
 * columns. All of this is read before the output file is opened; then each source row is formatted
 * column by column and added as one line. Database errors at any step end in a message box and a
 * false result.
 */
#include "exchange/general/GeneralExportRun.h"

#include "core/base/Common.h"
#include "core/data/RowValues.h"
#include "exchange/DataFilePolicy.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExportFile.h"
#include "exchange/FormatWidth.h"
#include "exchange/general/GeneralExportFormat.h"
#include "platform/db/store/Database.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <vector>

namespace
{

// The field belongs to the source table and gives the value of the row that table stands on, so
// one list of columns serves the whole loop and the table must outlive it.
struct GeneralLine {
    const Field* field;
    QString format;
};

} // namespace

bool RunGeneralExport(const QString& databaseName, const QString& definitionsTable, const QString& linesTable,
    int ekId, QString* writtenPath)
{
    // Cleared before anything can fail, so that a path from an earlier call does not survive a
    // failed run.
    if (writtenPath)
        writtenPath->clear();
    try {
        Table defs(databaseName, definitionsTable);
        defs.setReadOnly(true);
        defs.open();
        if (!defs.locate(QStringLiteral("EK_ID"), ekId)) {
            ShowErrorBox(QStringLiteral("Tabelle nicht gefunden!"));
            return false;
        }
        Table lines(databaseName, linesTable);
        lines.setReadOnly(true);
        lines.setIndexName(QStringLiteral("I_Ref"));
        lines.open();
        // The range applies to the active index, so I_Ref is set first. The loop below then meets
        // only the lines of this definition, in the order of that index.
        lines.setRange({ekId}, {ekId});

        const QString filter = RowValue::Str(defs, u"EK_SourceFilter");
        Table source(RowValue::Str(defs, u"EK_Databasename"), RowValue::Str(defs, u"EK_Tablename"));
        source.setReadOnly(true);
        // A filter of blanks alone counts as none, and the whole table is exported.
        if (!TrimText(filter).isEmpty()) {
            // The engine's parser takes the filter apart; what it does not know is refused.
            source.setFilter(filter);
            source.setFiltered(true);
        }
        source.open();

        QString sep = RowValue::Str(defs, u"EK_Separ");
        if (sep.isEmpty())
            sep = QStringLiteral(";");
        const QString delim = RowValue::Str(defs, u"EK_Delim");
        std::vector<GeneralLine> columns;
        QString header;
        for (lines.first(); !lines.eof(); lines.next()) {
            const QString name = RowValue::Str(lines, u"ES_FieldName");
            const QString format = RowValue::Str(lines, u"ES_Format");
            // Tested while the columns are collected, before a file is opened, so a format that is
            // too wide ends the run with the output untouched.
            if (FormatWidth(format) > MaxFormatWidth) {
                ShowErrorBox(FormatTooWideText(
                    QStringLiteral("Die Exportdefinition %1").arg(RowValue::Str(defs, u"EK_Bezeich")),
                    RowValue::Int(lines, u"ES_Sort"), name + QLatin1Char('>') + format));
                return false;
            }
            columns.push_back({source.fieldByName(name), format});
            // Each name is followed by a separator, the last one too; write() takes off the
            // surplus one.
            header += DelimitedValue(name, delim) + sep;
        }

        // The path comes from a row of a shared table: outside the folder the user confirms it.
        const QString path = RowValue::Str(defs, u"EK_ExpName");
        QString target;
        if (!path.isEmpty()) {
            target = ConfirmGeneralExportFile(
                defs.database()->folder(), ekId, RowValue::Str(defs, u"EK_Bezeich"), path);
            // An empty target ends the run here with no further box from this method.
            if (target.isEmpty())
                return false;
        }
        ExportFile file(target);
        // An empty path skips the confirmation above and, by the order of this test, never reaches
        // open(). The refusal text is therefore asked for only after a real attempt to open.
        if (path.isEmpty() || !file.open()) {
            // One failure, one box: the file, why it was refused, and the run's end.
            const QString cause = path.isEmpty() ? QString() : file.refusalText() + u'\r';
            ShowErrorBox(QStringLiteral("Kann Datei %1 nicht erzeugen!\r").arg(path) + cause
                + QStringLiteral("\rEs ist ein Fehler aufgetreten!"));
            return false;
        }
        const auto write = [&](QString line) {
            // Just one separator is cut. With ";" and no delimiter, the value a followed by an
            // empty value gives "a;;" and is written as "a;", so the empty last column still
            // leaves its mark.
            if (line.endsWith(sep))
                line.chop(sep.size());
            return file.add(line);
        };
        bool ok = true;
        if (RowValue::Bool(defs, u"EK_Headline"))
            ok = write(header);
        int count = 0;
        // ok is tested before each row, so a failed line, the header included, stops the loop and
        // leads to the error box below.
        for (source.first(); ok && !source.eof(); source.next()) {
            QString line;
            for (const GeneralLine& c : columns)
                line += GeneralFormatValue(c.field->dataType(), c.field->value(), c.format, delim) + sep;
            ok = write(line);
            if (ok)
                ++count;
        }
        // The file takes the place of the earlier one only when whole.
        ok = ok && file.commit();
        if (!ok) {
            ShowErrorBox(QStringLiteral("Es ist ein Fehler aufgetreten!\r") + file.refusalText());
            return false;
        }
        // Set only after the commit, so a caller that finds a path here can open a complete file.
        if (writtenPath)
            *writtenPath = target;
        ShowNoticeBox(QStringLiteral("Der Datenexport wurde ausgeführt.\rEs wurden %1 Datensätze exportiert")
                          .arg(count));
        return true;
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
        return false;
    }
}
