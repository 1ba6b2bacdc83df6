/*
 * Builds a tree of help topics and documents from a folder of small text files. BuildHelpTree
 * walks the folder recursively, reads the TITLE: and FNAME: lines of the description files and
 * then sorts each level by caption. Document paths are taken as written, without a check;
 * IsInsideHelpFolder is the separate test to make before a file is opened.
 */
#include "shell/viewers/HelpTree.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace
{

const QString kTitle = QStringLiteral("TITLE:");
const QString kFileName = QStringLiteral("FNAME:");

// The flags tell a missing line from an empty one: a bare "TITLE:" still makes a folder a topic.
struct Description {
    QString title;
    QString fileName;
    QString text;
    bool hasTitle = false;
    bool hasFileName = false;
};

// Description files come from Windows editors: UTF-8 when they are valid UTF-8, else Latin-1.
QString decode(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts the replacement character where bytes are not valid UTF-8, such as a lone
    // Latin-1 "ü" (0xFC).
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : text;
}

// "TITLE:Rechnung", "Text" gives the title "Rechnung" and the text "Text\r". If a prefix occurs
// twice, the last line wins. An unreadable file gives an empty description with both flags false,
// which the callers skip.
Description readDescription(const QString& file)
{
    Description d;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    QStringList lines = decode(f.readAll()).split(QLatin1Char('\n'));
    // A final line break leaves an empty last part that would add a blank line to the text.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(kTitle)) {
            d.title = line.mid(kTitle.size());
            d.hasTitle = true;
        } else if (line.startsWith(kFileName)) {
            d.fileName = line.mid(kFileName.size()).trimmed();
            d.hasFileName = true;
        } else {
            d.text += line + QLatin1Char('\r');
        }
    }
    return d;
}

// The title file of a subfolder: "<name>.txt" in any letter case beside it.
QString titleFileOf(const QFileInfo& folder)
{
    const QString wanted = folder.fileName() + QStringLiteral(".txt");
    // The folder is listed instead of asking for one name, so that other letter cases also match
    // on case-sensitive file systems.
    const QFileInfoList files = folder.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (f.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    }
    return {};
}

// Appends what it finds in the folder to the given list. The depth counts real folders, titled or
// not; text files directly in the help folder (depth 0) never become documents.
void walk(const QString& folder, int depth, QVector<THelpNode>& parent)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Links are not followed: a link back up would never end.
            if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink())
                continue;
            const QString titleFile = titleFileOf(entry);
            const Description d = titleFile.isEmpty() ? Description() : readDescription(titleFile);
            if (!d.hasTitle) {
                // The same list is passed on, so the entries of an untitled folder land beside its
                // siblings.
                walk(entry.absoluteFilePath(), depth + 1, parent);
                continue;
            }
            THelpNode topic;
            topic.caption = d.title;
            topic.path = entry.absoluteFilePath();
            topic.description = d.text;
            // The children are filled in first, because append stores a copy of the topic.
            walk(entry.absoluteFilePath(), depth + 1, topic.children);
            parent.append(topic);
        } else if (depth >= 1 && entry.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
            // Title files of deeper subfolders also come through here; without an FNAME: line they
            // are dropped.
            const Description d = readDescription(entry.absoluteFilePath());
            if (!d.hasFileName)
                continue;
            THelpNode document;
            document.kind = THelpNode::Document;
            document.caption = d.title;
            QString name = d.fileName;
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Relative names count from the description file's folder: "..\B\x.pdf" in Help/A
            // becomes Help/B/x.pdf. An absolute name stays as it is.
            document.path = QDir::cleanPath(entry.dir().absoluteFilePath(name));
            document.description = d.text;
            parent.append(document);
        }
    }
}

void sortTree(QVector<THelpNode>& nodes, const QCollator& collator)
{
    // The walk lists entries unsorted; those with equal captions keep the order in which they were
    // found.
    std::stable_sort(nodes.begin(), nodes.end(),
        [&](const THelpNode& a, const THelpNode& b) { return collator.compare(a.caption, b.caption) < 0; });
    for (THelpNode& node : nodes)
        sortTree(node.children, collator);
}

} // namespace

QVector<THelpNode> BuildHelpTree(const QString& helpFolder)
{
    QVector<THelpNode> top;
    if (!QFileInfo(helpFolder).isDir())
        return top;
    walk(helpFolder, 0, top);
    // German collation puts umlauts beside their base letters instead of after Z.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    sortTree(top, collator);
    return top;
}

bool IsInsideHelpFolder(const QString& helpFolder, const QString& fileName)
{
    const QString root = QFileInfo(helpFolder).canonicalFilePath();
    const QFileInfo file(fileName);
    // canonicalFilePath is empty for a path that does not exist, so a missing file or help folder
    // gives false.
    const QString resolved = file.canonicalFilePath();
    if (root.isEmpty() || resolved.isEmpty() || !QFileInfo(resolved).isFile())
        return false;
    // The added slash keeps a sibling such as "Help2" from passing as part of "Help".
    return resolved.startsWith(root + QLatin1Char('/'));
}
