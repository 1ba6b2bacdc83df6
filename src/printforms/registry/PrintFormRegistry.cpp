/*
 * Resolves print-form ids to registry rows and layout files, and fills the registry from the files
 * found in the client's layout folder. The look-ups each open a Table of their own through
 * findRow, so no cursor position outlives a call. Titles have two sources: GetPrintFormTitle reads
 * the stored Q_Comment, ReadPrintFormTitle the layout file itself, and RegisterPrintForms copies
 * the second into the first.
 */
#include "printforms/registry/PrintFormRegistry.h"

#include "core/base/Common.h"
#include "core/base/Filecopy.h"
#include "core/data/CommonDB.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "printforms/layout/FormLayoutFile.h"
#include "printforms/registry/PrintFormTypes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{

const QString kRegistryDb = QStringLiteral("TuloDB");
const QString kRegistryTable = QStringLiteral("QrFrmDef.DB");
constexpr int kTitleSize = 60;

bool findRow(Table& forms, int id)
{
    forms.open();
    return forms.findKey({id});
}

} // namespace

QString PrintFormPath(int id)
{
    return AddBackslash(MandantQrfdPath) + PrintFormFileName(id);
}

bool PrintFormExists(int id)
{
    Table forms(kRegistryDb, kRegistryTable);
    return findRow(forms, id);
}

QString GetPrintFormTitle(int id)
{
    Table forms(kRegistryDb, kRegistryTable);
    if (!findRow(forms, id))
        return {};
    return FieldAsStrDef(&forms, QStringLiteral("Q_Comment"), QString());
}

int DefaultDocumentPrintForm(int kind)
{
    // The position in the array is the kind: 0 gives 12000 and 6 gives 76000, while -1 or 7 falls
    // back to 10000, the same type as kind 2.
    static const int types[] = {12000, 13000, 10000, 14000, 40000, 57000, 76000};
    const int type = kind >= 0 && kind < int(std::size(types)) ? types[kind] : 10000;
    return DefaultPrintForm(type);
}

bool IsLayoutFileName(const QString& name)
{
    // \A and \z tie the pattern to the whole string, so a name with a folder part in front or a
    // line break behind is refused.
    static const QRegularExpression pattern(
        QStringLiteral("\\AORM[0-9]+\\.QFD\\z"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString LayoutFilePath(const QString& name)
{
    return IsLayoutFileName(name) ? AddBackslash(MandantQrfdPath) + name : QString();
}

QString ReadPrintFormTitle(const QString& fileName)
{
    QFile file(LayoutFilePath(fileName));
    // An empty path means LayoutFilePath refused the name; it ends like a file that cannot be
    // opened.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return FormLayoutTitle(content);
}

void RegisterPrintForms()
{
    const bool replaceTitles = AskYesNo(QStringLiteral("Sollen vorhandene Formularnamen ersetzt werden?"));
    Table forms(kRegistryDb, kRegistryTable);
    forms.open();
    const QDir folder(AddBackslash(MandantQrfdPath));
    const QStringList names = folder.entryList(
        {QStringLiteral("ORM?????.QFD")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names) {
        // "ORM12001.QFD" gives 12001. The ? wildcards also let letters through, hence the test for
        // 0.
        const int number = StrToIntZero(name.mid(3, 5));
        if (number == 0)
            continue;
        const int type = PrintFormTypeOf(number);
        // ORM12001.QFD needs the row 12000; without it the file is skipped.
        if (!forms.findKey({type}))
            continue;
        // This second search also puts the cursor on the variant's own row, which the edit below
        // changes.
        if (!forms.findKey({number})) {
            forms.append();
            forms.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(number);
            forms.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(type);
            forms.fieldByName(QStringLiteral("Q_Filename"))->setAsString(name);
            forms.fieldByName(QStringLiteral("Q_Protect"))->setAsBoolean(false);
            forms.fieldByName(QStringLiteral("Q_Comment"))
                ->setAsString(ReadPrintFormTitle(name).left(kTitleSize));
            forms.post();
        } else if (replaceTitles) {
            const QString title = ReadPrintFormTitle(name);
            // A file without a readable title leaves the stored one as it is.
            if (!title.isEmpty()) {
                forms.edit();
                forms.fieldByName(QStringLiteral("Q_Comment"))->setAsString(title.left(kTitleSize));
                forms.post();
            }
        }
    }
}
