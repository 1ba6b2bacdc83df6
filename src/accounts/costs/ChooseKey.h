#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Verteilerschlüssel bestimmen": the six distribution keys, the first one selected.
class TF_ChooseKey : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ChooseKey(QWidget* parent = nullptr);

    QListWidget* ListKeys = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAbort = nullptr;
};

// The chosen key's index on OK, -1 otherwise.
int ChooseVerteilerschluessel();
