#pragma once

#include "platform/ui/window/RunGuardedDialog.h"

#include <QDate>

class QPlainTextEdit;
class QPushButton;
class Table;

// Turns the three billing slots of every object (with their lines in ORgDef.db) into
// recurring-invoice templates (Rgvkopf.DB with lines in RgvSatz.DB) and marks the client as
// converted. The memo is the protocol.
class TF_CnvRgv : public RunGuardedDialog
{
    Q_OBJECT
public:
    explicit TF_CnvRgv(int mandantNr, QWidget* parent = nullptr);

    // "&Konvertieren": one transaction; on an error the templates stay as they were, the client
    // stays unmarked and the engine's message is shown.
    void BitBtn1Click();
    // "&Übergehen": marks the client without converting and closes.
    void BitBtn3Click();

    // The run on open tables; errors reach the caller.
    void ConvertTemplates();
    bool BuildTemplateHeader(const Table& objekt, int objektNr, int slot);
    void ConvertTemplateLines(int objektNr, int slot);

    // The day the conversion takes as today (tests fix it).
    QDate Today = QDate::currentDate();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    Table* TabRgvKopf = nullptr;
    Table* TabRgvSatz = nullptr;

private:
    void addLine(const QString& line);
    void setRunning(bool running);

    int mandantNr_;
};

// An empty database is only marked as converted; otherwise the window, placed below the main
// window, modal.
void ShowCnvRgvForm(int mandantNr);
// The main-window command: asks first when the client is marked as converted already.
void StartCnvRgvFromMenu(int mandantNr);
