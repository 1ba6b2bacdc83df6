#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class Table;

// The monthly turnover chart of a master window: revenue (green) and costs (red) as two bar
// series over the month rows of a turnover table, labelled with the month number. It reads the
// rows again on refresh() and whenever it is shown: a booking made meanwhile is in view at once.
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
    // The figure at the top of the scale, in German notation; the bars' area leaves it room.
    QString topLabel() const;
    QRect barArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double top() const;

    QString title_;
    Table* table_ = nullptr;
    QString monthField_, revenueField_, costField_;
    QVector<double> revenue_ = QVector<double>(12, 0.0);
    QVector<double> costs_ = QVector<double>(12, 0.0);
};
