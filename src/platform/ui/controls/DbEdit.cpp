#include "platform/ui/controls/DbEdit.h"

#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/controls/TypedText.h"
#include "platform/ui/keys/CaretPlace.h"
#include "platform/ui/keys/PageFocus.h"
#include "platform/ui/keys/RefusalFocus.h"
#include "platform/ui/keys/TextKeys.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/MessageBoxScope.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

// Keys that change the text of a line edit.
bool changesText(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent)
    , FieldBinding(this)
{
    link_->onDataChange = [this] { showField(); };
    // Whether the value may be changed decides the text shown as well.
    link_->onStateChange = [this] {
        if (link_->isModified())
            updateReadOnly();
        else
            showField();
    };
    link_->onUpdateData = [this] { writeForPost(); };
    connect(this, &QLineEdit::textEdited, this, &DbEdit::textEditedByUser);
    connect(this, &QLineEdit::returnPressed, this, [this] { updateRecord(); });
    updateReadOnly();
    SelectPageEntries();
}

void DbEdit::setDataReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

void DbEdit::applyEditMask()
{
    const Field* f = link_->field();
    const QString source = f ? f->editMask() : QString();
    if (source == maskSource_)
        return;
    maskSource_ = source;
    mask_ = EditMask(source);
    // A new mask resets the text: put it back.
    const QString kept = text();
    const bool wasLoading = loading_;
    loading_ = true;
    setInputMask(mask_.inputMask());
    setText(kept);
    setModified(false);
    loading_ = wasLoading;
}

void DbEdit::updateReadOnly()
{
    applyEditMask();
    const Field* f = link_->field();
    // A look-up field's text is chosen, never typed (DbLookupComboBox, the grid's drop-down).
    setReadOnly(readOnly_ || !link_->canModify() || (f && f->isLookup()));
    const bool text = f && f->dataType() == ftString && f->size() > 0;
    // Setting the length resets the text and its selection: only on a real change.
    const int length = text ? f->size() : 32767;
    if (maxLength() != length)
        setMaxLength(length);
    if (f && f->alignment())
        setAlignment(f->alignment());
}

bool DbEdit::holdsKeyboard() const
{
    return hasFocus() || window()->focusWidget() == this;
}

bool DbEdit::showsEditText() const
{
    const Field* f = link_->field();
    return f && holdsKeyboard() && !readOnly_ && !f->isLookup() && link_->canModify();
}

void DbEdit::showField()
{
    clickPending_ = false;
    const Field* f = link_->field();
    const bool editText = showsEditText();
    QString shown;
    if (f)
        shown = editText ? f->text() : f->displayText();
    applyEditMask();
    loading_ = true;
    if (text() != shown) {
        // A masked edit shows the edit text cut to its mask: the places stay where they were, and
        // so does a selection the user is about to type over. Unmasked, the shown and the edit
        // text differ in length: a value selected as a whole stays selected as a whole.
        const int start = selectionStart();
        const int length = selectionLength();
        const int cursor = cursorPosition();
        const bool wholeSelected = start == 0 && length > 0 && length >= displayText().size();
        setText(shown);
        if (!mask_.isEmpty()) {
            if (start >= 0)
                setSelection(start, length);
            else
                setCursorPosition(cursor);
        } else if (holdsKeyboard() && wholeSelected) {
            selectAll();
        } else if (!holdsKeyboard()) {
            showBeginning();
        }
    }
    setModified(false);
    loading_ = false;
    const int length = maxLength();
    updateReadOnly();
    // A new length sets the text anew and puts the cursor at its end.
    if (maxLength() != length && !holdsKeyboard() && mask_.isEmpty())
        showBeginning();
}

// A text longer than the edit shows its beginning, not its end, while the user is elsewhere.
void DbEdit::showBeginning()
{
    setCursorPosition(0);
}

bool DbEdit::event(QEvent* event)
{
    // A key before the click that brought the keyboard (a key sent, not typed): the edit text
    // comes without a place.
    if (clickPending_
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride
            || event->type() == QEvent::InputMethod))
        takeEditText();
    // Tab writes the typed value before the focus moves: a refused value keeps it here.
    if (event->type() == QEvent::KeyPress && link_->isModified()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (tab && !updateRecord()) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsAltCommandKey(event)) {
        // Left to the window (pickers on Alt+W); a letter typed here would stay in the field.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && link_->isModified()) {
        link_->reset();
        selectAll();
        event->accept();
        return;
    }
    if (!isReadOnly() && changesText(event) && !link_->isEditing()) {
        // The table goes into edit state before the key changes the text.
        if (!link_->edit()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::textEditedByUser(const QString& typed)
{
    if (loading_)
        return;
    refusedAway_ = false;
    if (!link_->isEditing()) {
        // Paste from the context menu and the like: start editing, keep what was typed.
        const int cursor = cursorPosition();
        if (!link_->edit()) {
            link_->reset();
            return;
        }
        loading_ = true;
        setText(typed);
        setCursorPosition(cursor);
        loading_ = false;
    }
    link_->setModified();
}

void DbEdit::writeField()
{
    Field* f = link_->field();
    if (!f)
        return;
    if (mask_.isEmpty()) {
        WriteTypedText(*f, text(), this);
        return;
    }
    const QString shown = displayText();
    if (!mask_.isBlank(shown) && !mask_.isComplete(shown))
        RefuseTypedText(
            this, shown, QStringLiteral("Ungültiger Eingabewert. Mit Esc werden die Änderungen verworfen."));
    WriteTypedText(*f, mask_.fieldText(shown), this);
}

bool DbEdit::updateRecord()
{
    return writeTyped(Qt::OtherFocusReason);
}

void DbEdit::writeForPost()
{
    try {
        writeField();
    } catch (...) {
        // F10, "Übernehmen", closing the window: the box comes from the post, the keyboard here.
        keepRefused(Qt::OtherFocusReason);
        throw;
    }
}

// The refused text stays for correction, selected, and the keyboard with it.
void DbEdit::keepRefused(Qt::FocusReason leftBy)
{
    selectAll();
    // Selected again when the keyboard is back: the way back may have dropped the selection.
    refusedAway_ = !hasFocus();
    if (refusedAway_)
        ReturnFocusAfterRefusal(this, leftBy);
}

bool DbEdit::writeTyped(Qt::FocusReason leftBy)
{
    if (!link_->isModified())
        return true;
    const bool ok = RunDbAction([this] {
        writeField();
        link_->reset();
    });
    if (!ok)
        keepRefused(leftBy);
    return ok;
}

void DbEdit::focusInEvent(QFocusEvent* event)
{
    // The edit text comes before the base class places the cursor or selects (Tab). A click
    // finds its place in the text the user saw: the edit text comes with the press.
    if (!link_->isModified()) {
        const Field* f = link_->field();
        if (event->reason() == Qt::MouseFocusReason && showsEditText() && f->text() != text())
            clickPending_ = true;
        else
            takeEditText();
    }
    QLineEdit::focusInEvent(event);
    // A bare zero is no value to correct: the click that brings the keyboard selects it, so the
    // amount typed next is the amount, not a digit in front of the zero.
    noteBareZero(event->reason());
    if (refusedAway_) {
        refusedAway_ = false;
        selectAll();
    }
    // Tab selects the value to type over it; a masked edit would only go to its first place.
    const Qt::FocusReason reason = event->reason();
    const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
    if (byKey && !mask_.isEmpty() && !mask_.isBlank(displayText()))
        selectAll();
}

void DbEdit::takeEditText()
{
    const QString shown = text();
    showField();
    // The line edit places a click by the text's position as last painted.
    if (text() != shown)
        repaint();
}

void DbEdit::noteBareZero(Qt::FocusReason reason)
{
    selectZero_
        = reason == Qt::MouseFocusReason && mask_.isEmpty() && !isReadOnly() && text() == QLatin1String("0");
}

void DbEdit::mousePressEvent(QMouseEvent* event)
{
    if (!clickPending_) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The character under the mouse in the text seen ("15.000,00 €") keeps the cursor before
    // it in the edit text ("15000").
    const QString seen = text();
    const int seenAt = cursorPositionAt(event->position().toPoint());
    QLineEdit::mousePressEvent(event);
    showField();
    if (text() != seen)
        setCursorPosition(EditPlaceOf(seen, seenAt, text()));
    noteBareZero(Qt::MouseFocusReason);
}

void DbEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (selectZero_ && !hasSelectedText())
        selectAll();
    selectZero_ = false;
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    selectZero_ = false;
    clickPending_ = false;
    QLineEdit::focusOutEvent(event);
    const bool leaving = LeavesControl(this, event);
    if (!leaving)
        watchReturn();
    if (link_->isModified()) {
        if (leaving && writeTyped(event->reason()))
            emit left();
        return;
    }
    showField();
    if (leaving) {
        if (mask_.isEmpty())
            showBeginning();
        emit left();
    }
}

// Away to a box or another window, the edit keeps its place as the window's keyboard control.
// When the window comes back with the keyboard elsewhere (its activation handler put it into
// its list), the display text returns.
void DbEdit::watchReturn()
{
    if (returnWatch_)
        return;
    returnWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != window())
            return;
        disconnect(returnWatch_);
        returnWatch_ = {};
        if (now == this || link_->isModified())
            return;
        showField();
        if (mask_.isEmpty())
            showBeginning();
    });
}
