#pragma once

#include <QDialog>

class DataSource;
class DbRichEdit;
class QLabel;
class QPushButton;
class QSplitter;

// "Berichts-Zusatztexte bearbeiten": the head and foot texts of every printed control report
// (BerText.db, one row). The texts are shown read-only; a click on a text's label or panel opens
// the pop-up editor over it.
class TF_EdBerTxt : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EdBerTxt(QWidget* parent = nullptr);
    ~TF_EdBerTxt() override;

    QLabel* LabelHead = nullptr; // "Vorspann-Text"
    QLabel* LabelFoot = nullptr; // "Nachspann-Text"
    DbRichEdit* EditHead = nullptr;
    DbRichEdit* EditFoot = nullptr;
    QPushButton* btnClose = nullptr; // "S&chließen"
    QSplitter* Splitter1 = nullptr;

    // The pop-up editor over the text; the table's single row is made first when it has none.
    void EditText(DbRichEdit* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* source_ = nullptr;
};

// Opens the window modally over BerText.db; a pending change is posted when it closes.
void ShowBerTextForm();

// The single row of BerText.db is current, made when the table has none (ID 1 on an empty table).
void EnsureBerTextRow();
