/*
 * Builds the common frame of a dialog and leaves its contents to the derived class, which creates
 * fields with the add functions, places them with addRow and gives them texts with setHint. The
 * event filter installed on each created field drives the rest: entering a field shows its hint in
 * Memo1, leaving it calls buildRecord. done calls buildRecord once more before the dialog ends, so
 * input in the field still focused is included.
 */
#include "backup/AccessDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

AccessDialog::AccessDialog(
    const QString& objectName, const QString& title, QSize size, int abortResult, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(size);

    fields_ = new QGridLayout;
    btnOK = NewNamed<QPushButton>("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnAbort = NewNamed<QPushButton>("btnAbort", QStringLiteral("Abbruch"), this);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The close button of the title bar goes through QDialog::reject and so ends with
    // QDialog::Rejected, not with abortResult.
    connect(btnAbort, &QPushButton::clicked, this, [this, abortResult] { done(abortResult); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbort);

    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);
    // A click into the memo must not take the focus from the field whose hint it shows.
    Memo1->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields_);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);
    // The derived class has added no fields yet; what gets centred is the size set by resize
    // above.
    centerOnScreen();
}

void AccessDialog::centerOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        WindowFrame::placeFrame(
            *this, WindowFrame::centredIn(screen->availableGeometry(), WindowFrame::frame(*this).size()));
    }
}

QLineEdit* AccessDialog::addEdit(const char* name, int maxLength)
{
    auto* e = NewNamed<QLineEdit>(QString::fromLatin1(name), this);
    e->setMaxLength(maxLength);
    e->installEventFilter(this);
    return e;
}

QLineEdit* AccessDialog::addSecretEdit(const char* name, int maxLength)
{
    QLineEdit* e = addEdit(name, maxLength);
    e->setEchoMode(QLineEdit::Password);
    e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    return e;
}

QCheckBox* AccessDialog::addCheck(const char* name, const QString& caption)
{
    auto* c = NewNamed<QCheckBox>(QString::fromLatin1(name), caption, this);
    c->installEventFilter(this);
    return c;
}

void AccessDialog::addRow(const QString& caption, QWidget* field)
{
    const int row = rows_++;
    auto* label = new QLabel(caption, this);
    // A mnemonic in the caption then moves the focus to the field.
    label->setBuddy(field);
    fields_->addWidget(label, row, 0);
    fields_->addWidget(field, row, 1);
}

void AccessDialog::addRow(const QString& caption, QLayout* fields)
{
    const int row = rows_++;
    fields_->addWidget(new QLabel(caption, this), row, 0);
    fields_->addLayout(fields, row, 1);
}

void AccessDialog::addRow(QWidget* field)
{
    fields_->addWidget(field, rows_++, 1);
}

// Takes effect only for objects that have this dialog as event filter; a second call for the same
// field replaces its lines.
void AccessDialog::setHint(QObject* field, const QStringList& lines)
{
    hints_.insert(field, lines);
}

void AccessDialog::done(int result)
{
    // Enter can trigger OK without the field losing the focus first, so no FocusOut has stored its
    // text.
    buildRecord();
    QDialog::done(result);
}

bool AccessDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        buildRecord();
    else if (event->type() == QEvent::FocusIn && hints_.contains(watched))
        Memo1->setPlainText(hints_.value(watched).join(QLatin1Char('\n')));
    return QDialog::eventFilter(watched, event);
}
