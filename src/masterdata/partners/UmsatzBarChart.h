#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class Table;

// The monthly turnover chart of a master window: revenue (green) and costs (red) as two bar
// series over the month rows of a turnover table, labelled with the month number. It reads the
// rows again on refresh() only.
class UmsatzBarChart : public QWidget
{
    Q_OBJECT
public:
    UmsatzBarChart(const QString& title, QWidget* parent = nullptr);

    // The table of month rows and its month, revenue and cost fields (empty: no costs).
    void setSource(
        Table* table, const QString& monthField, const QString& revenueField, const QString& costField);
    void refresh();

    double revenue(int month) const { return revenue_.value(month - 1); }
    double costs(int month) const { return costs_.value(month - 1); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    Table* table_ = nullptr;
    QString monthField_, revenueField_, costField_;
    QVector<double> revenue_ = QVector<double>(12, 0.0);
    QVector<double> costs_ = QVector<double>(12, 0.0);
};
