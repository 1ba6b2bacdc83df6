#pragma once

#include "platform/ui/controls/EditMask.h"
#include "platform/ui/controls/FieldBinding.h"

#include <QLineEdit>

// A line edit bound to one field. Shows the field's display text, and its edit text from the
// moment it has the keyboard and the value may be changed, until the user leaves it inside the
// window. A click places the cursor before the character it pointed at in the text the user saw
// (a click between "5" and "." of "15.000,00 €" stands between "5" and "0" of "15000"); Home
// and the arrows move in the edit text. Typing puts the table into edit state; the text is
// written into the field on Enter, on leaving the control and before the table posts. Esc drops
// the typed text. A text-field's size limits the input. A field's edit mask guides the typing; an entry
// that leaves a required place of the mask empty is refused, an empty one clears the field.
//
// Typing over a selected value replaces it, also where the edit text differs from the shown one
// ("5000" for "5.000,00 €"): the whole value stays selected when the text switches. A click into
// a bare zero selects it. A refused value shows its error once, stays selected and keeps the
// keyboard, also when a post (F10, "Übernehmen", closing the window) refused it; Tab and a click
// elsewhere in the window write the value before the focus moves and are dropped when refused.
class DbEdit : public QLineEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    // The control's own read-only switch; a field, table or source that refuses changes makes
    // it read-only as well.
    bool isDataReadOnly() const { return readOnly_; }
    void setDataReadOnly(bool readOnly);

    // Writes the typed text into the field now; false (error shown, focus kept) when refused.
    bool updateRecord();
    // The control holds typed text not yet written into the field.
    bool holdsTypedValue() const { return link_->isModified(); }

signals:
    // The user left the control for another one of the window, its typed value (if any) written
    // into the field; never for a box, another window or that window's activation. A window's own
    // leave handler runs here and writes nothing itself.
    void left();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showField();
    // The keyboard is here, or comes back here after a box or another window.
    bool holdsKeyboard() const;
    bool showsEditText() const;
    void showBeginning();
    // The edit text in place of the shown one, as the keyboard arrives.
    void takeEditText();
    void noteBareZero(Qt::FocusReason reason);
    void watchReturn();
    void updateReadOnly();
    void applyEditMask();
    void textEditedByUser(const QString& text);
    void writeField();
    void writeForPost();
    void keepRefused(Qt::FocusReason leftBy);
    // updateRecord for a leaving of the control by the given way.
    bool writeTyped(Qt::FocusReason leftBy);

    QString maskSource_; // the field's mask now applied
    EditMask mask_;
    bool readOnly_ = false;
    bool loading_ = false;
    bool refusedAway_ = false; // refused while the keyboard was elsewhere, on its way back
    bool selectZero_ = false; // a click brought the keyboard to a bare zero
    bool clickPending_ = false; // a click brought the keyboard; its press places the cursor
    QMetaObject::Connection returnWatch_; // away from the window, waiting for its return
};
