#pragma once

#include <QDialog>
#include <QHash>
#include <QSize>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The frame of the access dialogs ("FTP-Zugang einrichten", "Mail-Zugang einrichten"): a grid of
// captioned fields, "OK" and "Abbruch", and below them the memo with the hint of the field that
// has the focus. Every field left and the closing build the record anew.
class AccessDialog : public QDialog
{
    Q_OBJECT
public:
    // abortResult: what "Abbruch" ends the dialog with.
    AccessDialog(
        const QString& objectName, const QString& title, QSize size, int abortResult, QWidget* parent);

    // The fields from the record.
    virtual void fillFields() = 0;
    // The record from the fields.
    virtual void buildRecord() = 0;

    void done(int result) override;

    QPlainTextEdit* Memo1;
    QPushButton* btnOK;
    QPushButton* btnAbort;

protected:
    QLineEdit* addEdit(const char* name, int maxLength);
    // A password field: hidden, kept from input helpers.
    QLineEdit* addSecretEdit(const char* name, int maxLength);
    QCheckBox* addCheck(const char* name, const QString& caption);
    // A row of the grid: the caption left, the field (or fields) right.
    void addRow(const QString& caption, QWidget* field);
    void addRow(const QString& caption, QLayout* fields);
    // A row without caption.
    void addRow(QWidget* field);
    // The hint shown while the field has the focus.
    void setHint(QObject* field, const QStringList& lines);
    void centerOnScreen();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* fields_;
    int rows_ = 0;
    QHash<QObject*, QStringList> hints_;
};
