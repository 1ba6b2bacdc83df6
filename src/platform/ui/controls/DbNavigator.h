#pragma once

#include "platform/ui/source/FollowedSource.h"

#include <QVector>
#include <QWidget>

#include <functional>
#include <initializer_list>

class DataSource;
class QToolButton;

// The record navigator: buttons that move, insert, delete, edit, post, cancel and refresh the
// data source's table, enabled as the table's place and state allow.
class DbNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = Refresh + 1;

    explicit DbNavigator(QWidget* parent = nullptr);

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);

    // Buttons shown, in the fixed order above.
    void setVisibleButtons(const QVector<Button>& buttons);
    // Every button but the hidden ones, for setVisibleButtons.
    static QVector<Button> allButtonsExcept(std::initializer_list<Button> hidden);
    bool isButtonVisible(Button button) const;
    QToolButton* button(Button button) const { return buttons_[button]; }

    // Delete asks "Datensatz löschen?" first unless off.
    bool confirmDelete() const { return confirmDelete_; }
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }

    // Runs before every action; throwing EAbort stops it silently.
    std::function<void(Button)> beforeAction;
    // Runs after an action that went through.
    std::function<void(Button)> onClick;

    // Does what a click on the button does; true when the action went through.
    bool btnClick(Button button);

private:
    void updateButtons();
    void perform(Button button);

    FollowedSource source_;
    QToolButton* buttons_[ButtonCount] = {};
    bool visible_[ButtonCount] = {};
    bool confirmDelete_ = true;
};
