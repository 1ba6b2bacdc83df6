#pragma once

#include <QString>

// Kinds of target of a document-register row (OD_Type); unknown values behave like a file.
enum class DocTargetType { File = 0, Mail = 1, Web = 2, Ftp = 3, Folder = 4, FolderExplore = 5 };

DocTargetType DocTargetTypeOf(int odType);

// Prefix + path + file name + suffix, joined as they are.
QString BuildDokuTarget(
    const QString& prefix, const QString& path, const QString& fileName, const QString& suffix);

// "pdf,doc" -> "(*.pdf)|*.pdf|(*.doc)|*.doc|"; empty mask, empty filter.
QString MaskToDialogFilter(const QString& mask);
// The same filter in the form Qt's file dialogs read ("(*.pdf);;(*.doc)").
QString MaskToQtFilter(const QString& mask);

// The error text for a failed shell open (result 0..32); target fills the texts that name it.
QString ShellErrorText(int result, const QString& target);
