#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QVBoxLayout>

class QLayoutItem;
class QWidget;

// A column of buttons beside a list. Where the room it is given is too low for all of them, the
// column goes on in a further column to its right, each as wide as its widest item, instead of
// squeezing or scrolling its buttons: it asks for the width its columns take at the height it was
// given last, and never for more height than its tallest item.
class FlowingColumn : public QVBoxLayout
{
public:
    explicit FlowingColumn(QWidget* parent = nullptr);

    QSize minimumSize() const override;
    QSize sizeHint() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // The columns at the height last given (1 where all stand in one).
    int columnCount() const;
    // No column is wider than this: a wider item (a label) is squeezed to it.
    void setWidestColumn(int width);

private:
    struct Column {
        QList<QLayoutItem*> items;
        int width = 0;
    };
    // The shown items in columns for the height: spacings and stretches are left out.
    QList<Column> columnsFor(int height) const;
    // Margins and columns side by side.
    int widthOf(const QList<Column>& columns) const;
    int gap() const;

    int height_ = 0;
    int widest_ = QLAYOUTSIZE_MAX;
};
