#pragma once

#include "platform/ui/window/FormPlacement.h"

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <functional>

class LoginComponent;
class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;

// The thin main window at the top of the screen: main menu, tool bar of speed buttons, date and
// clock. Menus and buttons are filled by the subsystems through addMainMenu/addMenuItem/
// addSpeedButton; every action runs guarded, so an error ends in an error box, not in a crash.
class TF_TuloMain : public QMainWindow
{
    Q_OBJECT
public:
    // Checks a login; true lets the user in.
    using UserChecker = std::function<bool(const QString& userName, const QString& password)>;

    // The login remembers its last user in "VRPlan01.ini" of the per-user settings folder.
    explicit TF_TuloMain(QWidget* parent = nullptr);
    ~TF_TuloMain() override;

    void setUserChecker(UserChecker checker) { userChecker_ = std::move(checker); }

    // Runs once after the login accepted a user.
    void FormCreate();

    // A top-level drop-down; it ends with a separator and "Abbrechen", new items go above them.
    QMenu* addMainMenu(const QString& objectName, const QString& caption);
    QMenu* addSubMenu(QMenu* menu, const QString& objectName, const QString& caption);
    QAction* addMenuItem(
        QMenu* menu, const QString& objectName, const QString& caption, std::function<void()> action);
    void addMenuSeparator(QMenu* menu);
    // A speed button in the tool-bar grid: row 0..1, column 0..8.
    QToolButton* addSpeedButton(const QString& objectName, const QString& caption, const QString& hint,
        int row, int column, const QColor& fontColor, std::function<void()> action);

    // Runs a menu or button action: an abort ends it silently, any other error is shown.
    static void runGuarded(const std::function<void()>& action);

    // A click on the picture or the date and clock panel opens the address book.
    void setAddressClick(std::function<void()> action);

    LoginComponent* RxLoginDialog1;
    QMenuBar* MainMenu1;
    QFrame* Panel1;
    QFrame* Panel3;
    QLabel* Image1;
    QFrame* Panel4;
    QLabel* lbDatum;
    QLabel* lbUhrzeit;
    QTimer* Timer1;
    // Invisible: its state is the copy-mark switch of invoice and credit-note printing.
    QCheckBox* RgKopieVermerk;

public slots:
    // OnCheckUser of the login: the installed checker decides; without one nobody gets in.
    void RxLoginDialog1CheckUser(const QString& userName, const QString& password, bool& allow);
    void Timer1Timer();
    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateClock();
    // Buttons the mouse is not over lose their raised frame.
    void settleButtons();
    void settleButtonsLater();
    void fitWidth();
    // Closes the modal windows from the top, each naming what it held, then this window.
    void closeOverModalWindows();

    QGridLayout* buttonGrid_;
    UserChecker userChecker_;
    std::function<void()> addressClick_;
    bool tourDatesDone_ = false;
    // Only the window state is kept; the place is the start-up's.
    FormPlacement FormStorMain;
    bool restoringState_ = false;
};

// The copy-mark switch; false and ignored while there is no main window.
bool GetRgKopieVermerk();
void SetRgKopieVermerk(bool value);

// The main window, or nullptr before it is created.
extern TF_TuloMain* F_TuloMain;

// Creates F_TuloMain; when loginAtLoad is set its login runs first. False when the login was
// cancelled or failed: the window then exists but stays hidden and FormCreate did not run.
// The caller shows the window when the message loop starts.
bool CreateMainWindow(bool loginAtLoad, TF_TuloMain::UserChecker checker);
void FreeMainWindow();
