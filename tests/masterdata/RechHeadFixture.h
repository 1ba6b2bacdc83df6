#pragma once

#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/rtf/RtfCodec.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

// A fresh client with the head/foot definition 5 beside the default row 0, the data module open,
// the RTF codec installed, the master-data handlers and hooks registered and a user with the
// settings right; window placements go to a folder of the test.
class RechHeadFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        InstallRtfCodec();
        DefaultFont = std::make_unique<QFont>(QStringLiteral("Arial"), 10);
        TextbstPath = home.file(QStringLiteral("Textbst"));
        QDir().mkpath(TextbstPath);
        addRow(QStringLiteral("ORgHDef.DB"),
            {{"RH_ID", 5}, {"RH_KurzBezeich", "Reinigung"}, {"RH_KopfText", kKopf5},
                {"RH_FussText", kFuss5}});
        createModule();
        RegisterMasterDataMenuActions();
        CurrentUser.rights[33] = 63;
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        DefaultFont.reset();
        TextbstPath.clear();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    // Types the text at the end of the pop-up editor and ends the editing.
    static ModalScript::Step typeInEditor(const QString& text)
    {
        return [text](QWidget* modal) {
            auto* editor = modal->findChild<QTextEdit*>(QStringLiteral("Editor"));
            ASSERT_NE(editor, nullptr) << modal->objectName().toStdString();
            QTextCursor c = editor->textCursor();
            c.movePosition(QTextCursor::End);
            editor->setTextCursor(c);
            editor->insertPlainText(text);
            modal->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
        };
    }

    static inline const QString kKopf5 = QStringLiteral(R"({\rtf1\ansi Sehr geehrte Damen und Herren,})");
    static inline const QString kFuss5 = QStringLiteral(R"({\rtf1\ansi Mit freundlichen Gr\'fc\'dfen})");

    TempDir windir;
};
