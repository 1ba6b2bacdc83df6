/*
 * Builds the year line and links its parts: an arrow click writes the year into the edit, and a
 * change of that text, typed or written by the arrows, runs onChange.
 */
#include "masterdata/partners/TurnoverYearRow.h"

#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DbAction.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

QHBoxLayout* BuildTurnoverYearRow(
    const QString& label, QLineEdit*& edit, QSpinBox*& upDown, const std::function<void()>& onChange)
{
    auto* yearRow = new QHBoxLayout();
    auto* yearLabel = new QLabel(label);
    auto* yearEdit = NewNamed<QLineEdit>("EditAktJahr");
    yearEdit->setMaxLength(4);
    yearEdit->setFixedWidth(56);
    yearLabel->setBuddy(yearEdit);
    auto* arrows = NewNamed<QSpinBox>("UpDown1");
    arrows->setRange(1999, 2100);
    arrows->setFixedWidth(18);
    arrows->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    arrows->setFocusPolicy(Qt::NoFocus);
    arrows->setValue(QDate::currentDate().year());
    // Both presets come before the connections, so onChange does not run while the caller's edit
    // and upDown are still unset.
    yearEdit->setText(QString::number(arrows->value()));
    QObject::connect(arrows, &QSpinBox::valueChanged, yearEdit, [yearEdit](int year) {
        // setText moves the cursor to the end even for an equal text, so a year already shown is
        // not written again.
        if (yearEdit->text() != QString::number(year))
            yearEdit->setText(QString::number(year));
    });
    // A year the row cannot store is told in its box, from the key that typed it.
    QObject::connect(yearEdit, &QLineEdit::textChanged, yearEdit, [onChange] { RunDbAction(onChange); });
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(yearEdit);
    yearRow->addWidget(arrows);
    yearRow->addStretch(1);
    edit = yearEdit;
    upDown = arrows;
    return yearRow;
}
