#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The article import's choice: the offered entries on the left, the chosen ones on the right,
// both lists sorted; buttons and double clicks move entries between them.
class ArtikelDualList : public QDialog
{
    Q_OBJECT
public:
    ArtikelDualList(const QString& title, const QStringList& offered, QWidget* parent = nullptr);

    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExclBtn;
    QPushButton* ExclAllBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The right list, top to bottom.
    QStringList chosen() const;

    void moveSelected(QListWidget* from, QListWidget* to);
    void moveAll(QListWidget* from, QListWidget* to);
};

// Shows the dialog modally; true on OK with the right list in chosen.
bool RunArtikelDualList(
    QWidget* parent, const QString& title, const QStringList& offered, QStringList& chosen);
