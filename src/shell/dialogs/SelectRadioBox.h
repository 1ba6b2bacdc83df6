#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Optionen...": one of a few options in a radio group.
class TF_SelRB : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelRB(QWidget* parent = nullptr);

    QGroupBox* rg1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Adds one option button per entry that "|" ends; text after the last "|" is no option.
    void SetItems(const QString& items);
    QList<QRadioButton*> Items() const { return items_; }
    // The index of the checked option, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup* group_;
    QList<QRadioButton*> items_;
};

// The index of the chosen option on OK (-1 when none is selected), -1 on cancel. The window
// opens at left and top as given.
int SelectRadioOption(int left, int top, int startIndex, const QString& items, const QString& caption);
