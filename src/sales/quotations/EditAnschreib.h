#pragma once

#include <QDialog>

class DbRichEdit;
class QPushButton;
class QWidget;

// "Anschreiben bearbeiten": the cover letter (R_Anschreiben) of the quotation the data module's
// header table stands on; edited in the pop-up rich-text editor, printed on form type 11000.
class TF_EditAngNotes : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EditAngNotes(QWidget* parent = nullptr);
    ~TF_EditAngNotes() override;

    QWidget* PanelLetter; // "PanelAnschreiben": a click opens the editor
    DbRichEdit* MemoAnschreiben; // "MemoAnschreiben"
    QPushButton* btnDruck; // "btnDruck": "&Druck", tag 0
    QPushButton* btnVorschau; // "btnVorschau": "&Vorschau", tag 1
    QPushButton* btnSchliessen; // "btnSchliessen": "S&chließen"

    // Hides the window, edits the letter, shows the window again.
    void editLetter();
    // Print (false) or preview (true) on a chosen type-11000 variant.
    void printLetter(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The cover-letter window at those bounds, modal.
void EditAnschreiben(int left, int top, int width, int height);
