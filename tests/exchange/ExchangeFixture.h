#pragma once

#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "exchange/ExecDialog.h"
#include "platform/db/table/Table.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>

// A client with every table and the data module open; files of the import/export folder written
// and read as raw bytes (code page 1252 is spelt out in the tests).
class ExchangeFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        CurrentUser.rights.fill(AllRightBits);
        createModule();
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        DataModuleFixture::TearDown();
    }

    static QString imex(const QString& name) { return MandantImexPath + name; }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The value of a field of the row whose key field holds the key; invalid when no such row.
    static QVariant valueOf(
        const QString& table, const QString& keyField, const QVariant& key, const QString& field)
    {
        Table t(QStringLiteral("TuloDB"), table);
        t.open();
        if (!t.locate(keyField, key))
            return {};
        return t.fieldByName(field)->value();
    }

    // A step of a ModalScript: clicks "&Schließen" of the progress window once its run has ended.
    static void CloseWhenDone(QWidget* modal)
    {
        auto* dialog = qobject_cast<ExecDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* timer = new QTimer(dialog);
        QObject::connect(timer, &QTimer::timeout, dialog, [dialog] {
            if (dialog->finished())
                dialog->BtnSchliessen->click();
        });
        timer->start(5);
    }

    static int rowCount(const QString& table)
    {
        Table t(QStringLiteral("TuloDB"), table);
        t.open();
        return t.recordCount();
    }
};
