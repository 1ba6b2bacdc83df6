#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>

#include <gtest/gtest.h>

// Answers a file dialog as the user does: the path written into its file-name field, then the
// dialog accepted. QFileDialog::selectFile would leave the field alone once it has the keyboard,
// and whether it has it yet depends on how soon the dialog's activation was handled.
inline void AcceptFileDialogWith(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}
