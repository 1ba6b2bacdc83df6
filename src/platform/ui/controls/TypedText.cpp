/*
 * Writes typed text into a field and turns conversion and range errors into a refusal worded once.
 * A single static record keeps the last refused line edit and its text: a repeat of that pair
 * throws EAbort, anything else throws the full message and replaces the record. Editing the line
 * clears it.
 */
#include "platform/ui/controls/TypedText.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace
{

// The control whose refused text the user has been told about, and that text.
struct Answered {
    // Becomes null when the control is destroyed, so a new widget at the same address is not taken
    // for the answered one.
    QPointer<QWidget> control;
    QString text;
    QMetaObject::Connection edited;
};

Answered& LastAnswered()
{
    static Answered answered;
    return answered;
}

void Forget()
{
    Answered& a = LastAnswered();
    QObject::disconnect(a.edited);
    a.control = nullptr;
    a.text.clear();
}

// Whether the window offers a button "Abbrechen" that drops the row's changes.
bool OffersCancel(const QWidget* control)
{
    const QWidget* window = control ? control->window() : nullptr;
    if (!window)
        return false;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && QString(b->text()).remove(u'&') == QLatin1String("Abbrechen"))
            return true;
    }
    return false;
}

QString WayBack(const QWidget* control)
{
    return OffersCancel(control)
        ? QStringLiteral("Mit Esc oder „Abbrechen“ kehrt der gespeicherte Wert zurück.")
        : QStringLiteral("Mit Esc kehrt der gespeicherte Wert zurück.");
}

[[noreturn]] void Refuse(QWidget* control, const QString& text, const QString& message, DbErrorCode code)
{
    Answered& a = LastAnswered();
    if (control && a.control == control && a.text == text)
        throw EAbort();
    // Cuts the hook to the earlier control first; its next edit would otherwise clear the record
    // made below.
    Forget();
    // Only a line edit is remembered, since its textEdited ends the silence; for another control
    // or null each refusal carries the message.
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        a.control = control;
        a.text = text;
        a.edited = QObject::connect(line, &QLineEdit::textEdited, [] { Forget(); });
    }
    throw EDatabaseError(message, code);
}

} // namespace

void RefuseTypedText(QWidget* control, const QString& text, const QString& message)
{
    Refuse(control, text, message, DbErrorCode::Conversion);
}

void WriteTypedText(Field& field, const QString& text, QWidget* control)
{
    try {
        field.setText(text);
        // Reached only when setText did not throw.
        field.dataSet()->noteEntered(&field);
    } catch (const EDatabaseError& e) {
        if (e.code() != DbErrorCode::Conversion && e.code() != DbErrorCode::OutOfRange)
            throw;
        Refuse(control, text, e.message() + u'\n' + WayBack(control), e.code());
    }
}
