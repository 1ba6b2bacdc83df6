#pragma once

#include <QString>
#include <QVector>

// The topics and documents of the help folder ("Help" in the program folder), read from their
// plain description files: a topic is a subfolder with a title file "<folder>.txt" beside it, a
// document a ".txt" file inside a topic folder that names its file with "FNAME:".
struct THelpNode {
    enum Kind { Topic = 0, Document = 1 };

    QString caption;
    QString path; // the topic folder, or the document's full file name
    QString description; // its lines, each followed by "\r"
    Kind kind = Topic;
    QVector<THelpNode> children;
};

// The top-level nodes, every level sorted by caption. A topic folder without a title hangs its
// entries under the nearest titled folder above it. A missing help folder gives none.
QVector<THelpNode> BuildHelpTree(const QString& helpFolder);

// The document lies inside the help folder (links resolved) and exists.
bool IsInsideHelpFolder(const QString& helpFolder, const QString& fileName);
