#pragma once

#include <QDialog>
#include <QString>

class DbNavigator;
class GridSearch;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame the record pickers share: above the grid a strip with the navigator (first, prior,
// next, last) and the incremental search "&Suchen"; below it a strip with "&OK" on the left and
// "&Abbrechen" on the right.
class TPickerDialog : public QDialog
{
    Q_OBJECT
public:
    QFrame* Panel1;
    DbNavigator* DBNavigator;
    QLabel* LbEdSearch;
    QLineEdit* EditSearch;
    QFrame* Panel2;
    QPushButton* btnOK;
    QFrame* Panel3;
    QPushButton* btnCancel;
    GridSearch* Search;

    // The keyboard goes back to the window below before the picker leaves the screen.
    void done(int result) override;

protected:
    // Builds the search strip; the picker adds its grid to the layout, then the button strip.
    TPickerDialog(QWidget* parent, const char* name, const QString& title, int searchHeight);
    void addButtonStrip(int height);
    QBoxLayout* frameLayout() const;
};

// A framed strip of a picker: a styled panel of a fixed height.
QFrame* NewPickerPanel(QWidget* parent, const char* name, int height);
