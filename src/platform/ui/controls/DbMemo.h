#pragma once

#include "platform/ui/controls/DbMemoBase.h"

#include <QPlainTextEdit>

// A plain-text memo bound to one field: typing puts the table into edit state; the text is
// written on leaving the control and before the table posts; Esc drops the typed text.
class DbMemo : public DbMemoBase<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

private:
    void showField() override;
    void writeField() override;
    void textChangedByUser();
};
