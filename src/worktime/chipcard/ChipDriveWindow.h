#pragma once

#include "worktime/chipcard/ChipdriveFiles.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The chip-card folder and the tariff mapping: "Cdtarif.txt" in the client's import/export folder,
// or, when that is missing or the user asks for it, the tariffs of the outside system's
// "Ratedef.Txt" all as kind 1. False (with the error shown) when Ratedef.Txt cannot be read.
struct ChipdriveSettings {
    QString folder; // with its trailing separator
    TarifRefList tarife;
};
bool LoadChipdriveSettings(ChipdriveSettings& settings, bool forced, const QString& imexFolder);
bool SaveChipdriveSettings(const ChipdriveSettings& settings, const QString& imexFolder);

// "Chipdrive-Anbindung": folder, tariff mapping and the import of one month.
class TF_ChipDrive : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ChipDrive(QWidget* parent = nullptr);

    QLineEdit* DirectoryEdit1;
    QPushButton* btnChooseFolder;
    QLabel* lbPathWarning;
    QVector<QLineEdit*> EditTarif; // five rows
    QVector<QComboBox*> cbZeitart;
    QPushButton* btnExtDaten;
    QPushButton* btnPrevMonth;
    QLabel* lbMonat;
    QPushButton* btnNextMonth;
    QPushButton* btnImport;
    QPlainTextEdit* MemoLog;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    int year() const { return year_; }
    int month() const { return month_; }
    void stepMonth(int delta);
    // Takes the folder, reloads the settings (the stored mapping stays when there is one).
    void chooseFolder(const QString& folder);
    void runImport();
    bool mappingChanged() const { return changed_; }
    const ChipdriveSettings& settings() const { return settings_; }
    void loadSettings(bool forced);

private:
    void fillRows();
    void showMonth();
    void updateWarning();
    void setBusy(bool busy);

    ChipdriveSettings settings_;
    int year_;
    int month_;
    bool changed_ = false;
};

void ShowChipDrive();
