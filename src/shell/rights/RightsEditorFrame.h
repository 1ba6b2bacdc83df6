#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;

// What the user and the group administration share: a button row over the grids ending in
// "Speichern", "Löschen" and "&?Info?", the modified flag that "Speichern" follows, and the
// saving question asked before another record is shown, before a new one is made and on closing.
class RightsEditorFrame : public QDialog
{
    Q_OBJECT
public:
    QPushButton* btnSpeichern;
    QPushButton* btnLoeschen;
    QPushButton* btnInfo;

    bool Modified = false;

    void SaveClick();

protected:
    RightsEditorFrame(const QString& objectName, const QString& caption, QWidget* parent);

    // A button of the row, before "Speichern".
    QPushButton* addButton(const QString& caption, const QString& objectName);
    // The row the grids stand in.
    QHBoxLayout* gridRow() const { return grids_; }
    // Tab goes along the button row, then through the grids in the order given.
    void orderTabs(const QList<QWidget*>& grids);

    void setModified(bool modified);
    void askSave();
    // "Möchten Sie die Änderungen für … speichern?"
    virtual QString saveQuestion() const = 0;
    // Writes the edited record (nothing when none is shown).
    virtual void saveEdited() = 0;

    void done(int result) override;

private:
    QHBoxLayout* buttons_;
    QHBoxLayout* grids_;
    QList<QWidget*> leading_;
};
