#include "shell/dialogs/DefMonat.h"

#include "shell/dialogs/DayChart.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

QString BuildShortIntervalPattern(const QVector<bool>& marked)
{
    QString pattern;
    for (int d = 0; d < kDayChartDays; ++d)
        pattern += d < marked.size() && marked.at(d) ? QLatin1Char('*') : QLatin1Char('0');
    return pattern;
}

TF_DefMon::TF_DefMon(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DefMon"));
    setWindowTitle(QStringLiteral("Definition Berichtsintervalle < 1 Monat"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    Grid = CreateDayChart(this, 1, 24, 24, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Grid);

    AddOkAbortRow(this, layout, btnOK, btnCancel);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TF_DefMon::GridDblClick);
}

void TF_DefMon::SetPattern(const QString& pattern)
{
    for (int d = 0; d < kDayChartDays; ++d)
        SetDayMarked(Grid, 0, d, d < pattern.size() && pattern.at(d) != QLatin1Char('0'));
}

QString TF_DefMon::Pattern() const
{
    QVector<bool> marked;
    for (int d = 0; d < kDayChartDays; ++d)
        marked.append(IsDayMarked(Grid, 0, d));
    return BuildShortIntervalPattern(marked);
}

void TF_DefMon::GridDblClick(int row, int column)
{
    if (row != 0 || column < 0 || column >= kDayChartDays)
        return;
    SetDayMarked(Grid, 0, column, !IsDayMarked(Grid, 0, column));
}

bool EditIntervalPatternShort(QString& pattern)
{
    auto dlg = std::make_unique<TF_DefMon>();
    dlg->SetPattern(pattern);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    pattern = dlg->Pattern();
    return true;
}
