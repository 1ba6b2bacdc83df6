#include "shell/main/Tulomain.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/Datamod1.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/SettingsFiles.h"
#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/messages/LostSessionBox.h"
#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/EscapeClose.h"
#include "platform/ui/window/OwnedWindows.h"
#include "platform/ui/window/WindowFrame.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Version.h"
#include "shell/rights/LoginComponent.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>

TF_TuloMain* F_TuloMain = nullptr;

namespace
{

const char* cancelMarker = "verimoCancelItem";

QLabel* clockLabel(const QString& name, QWidget* parent)
{
    auto* label = NewNamed<QLabel>(name, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(15);
    label->setFont(f);
    return label;
}

// Items go above the separator that leads to "Abbrechen".
QAction* insertPoint(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->property(cancelMarker).toBool())
            return actions[i];
    return nullptr;
}

void endWithCancel(QMenu* menu)
{
    QAction* separator = menu->addSeparator();
    separator->setProperty(cancelMarker, true);
    QAction* cancel = menu->addAction(QStringLiteral("Abbrechen"));
    cancel->setObjectName(menu->objectName() + QStringLiteral("Abbrechen"));
}

} // namespace

TF_TuloMain::TF_TuloMain(QWidget* parent)
    : QMainWindow(parent)
    , FormStorMain(QStringLiteral("VRPlan01.ini"), QStringLiteral("Main"))
{
    setObjectName(QStringLiteral("F_TuloMain"));
    // Esc would end the program.
    EscapeClose::keepOpen(*this);
    // A lost session ends the work in the windows above it, not the program.
    SetLostSessionLeave(this, [] { return false; });
    setMinimumSize(960, 100);
    setMaximumHeight(116);
    resize(960, 100);

    RxLoginDialog1 = new LoginComponent(this);
    RxLoginDialog1->setIniFileName(QStringLiteral("VRPlan01.ini"));
    RxLoginDialog1->setOnCheckUser([this](const QString& user, const QString& password, bool& allow) {
        RxLoginDialog1CheckUser(user, password, allow);
    });

    MainMenu1 = NewNamed<QMenuBar>("MainMenu1", this);
    setMenuBar(MainMenu1);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel1 = NewNamed<QFrame>("Panel1", central);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setToolTip(QStringLiteral("Click: Adressverwaltung einblenden"));
    auto* panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(4, 3, 4, 3);
    buttonGrid_ = new QGridLayout;
    buttonGrid_->setHorizontalSpacing(7);
    buttonGrid_->setVerticalSpacing(2);
    panelRow->addLayout(buttonGrid_);
    panelRow->addStretch(1);

    Panel4 = NewNamed<QFrame>("Panel4", Panel1);
    // The designed 85 x 54; wider where the platform's font needs more room for the date.
    Panel4->setFixedHeight(54);
    Panel4->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setToolTip(QStringLiteral("Click: Adressverwaltung einblenden"));
    Panel4->setStyleSheet(QStringLiteral("#Panel4 { background-color: #f0faff; }"));
    auto* clock = new QVBoxLayout(Panel4);
    clock->setContentsMargins(1, 1, 1, 1);
    lbDatum = clockLabel(QStringLiteral("lbDatum"), Panel4);
    lbUhrzeit = clockLabel(QStringLiteral("lbUhrzeit"), Panel4);
    lbDatum->setMinimumWidth(
        qMax(83, lbDatum->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 4));
    clock->addWidget(lbDatum, 0, Qt::AlignTop);
    clock->addWidget(lbUhrzeit, 0, Qt::AlignBottom);
    panelRow->addWidget(Panel4);
    row->addWidget(Panel1, 1);

    Panel3 = NewNamed<QFrame>("Panel3", central);
    Panel3->setFixedWidth(48);
    auto* pictureBox = new QVBoxLayout(Panel3);
    pictureBox->setContentsMargins(0, 0, 0, 0);
    Image1 = NewNamed<QLabel>("Image1", Panel3);
    Image1->setScaledContents(true);
    Image1->setToolTip(QStringLiteral("Click: Adressverwaltung einblenden"));
    pictureBox->addWidget(Image1);
    row->addWidget(Panel3);
    setCentralWidget(central);

    RgKopieVermerk = NewNamed<QCheckBox>("RgKopieVermerk", QStringLiteral("Kopie"), central);
    RgKopieVermerk->hide();

    for (QWidget* clickable :
        {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel3), static_cast<QWidget*>(Image1),
            static_cast<QWidget*>(Panel4), static_cast<QWidget*>(lbDatum), static_cast<QWidget*>(lbUhrzeit)})
        clickable->installEventFilter(this);

    Timer1 = NewNamed<QTimer>("Timer1", this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TF_TuloMain::Timer1Timer);

    // A program that lost its session stores nothing any more: its close box ends it also while
    // a modal window holds it, which would otherwise drop the close.
    BlockedInput::watchClose(this, [this](QWindow* window) {
        if (window != windowHandle() || !SessionLostNow())
            return false;
        QTimer::singleShot(0, this, &TF_TuloMain::closeOverModalWindows);
        return true;
    });
}

TF_TuloMain::~TF_TuloMain()
{
    BlockedInput::endCloseWatch(this);
}

void TF_TuloMain::closeOverModalWindows()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        close();
        return;
    }
    // A window that refuses to close keeps the program; the next one is closed once this one's
    // loop has returned.
    if (modal->close())
        QTimer::singleShot(0, this, &TF_TuloMain::closeOverModalWindows);
}

void TF_TuloMain::RxLoginDialog1CheckUser(const QString& userName, const QString& password, bool& allow)
{
    allow = userChecker_ ? userChecker_(userName, password) : false;
}

void TF_TuloMain::FormCreate()
{
    SetSplashStatus(QStringLiteral("TuloMain"));
    resize(960, height());
    WindowFrame::placeFrame(*this, QPoint(0, 0));
    OwnedWindows::setMainWindow(this);
    setWindowTitle(QStringLiteral("Verimo  ") + ProgramVersion());
    // The normal frame first, then the state: a window restored maximised returns to that frame.
    restoringState_ = true;
    FormStorMain.restoreWindow(*this, FormPlacement::AllParts);
    restoringState_ = false;
    AktJahr = QDate::currentDate().year();
    ServiceMode = QCoreApplication::arguments().contains(QStringLiteral("+SM"));
    fitWidth();
    UpdateClock();
    Timer1->start();
}

void TF_TuloMain::FormActivate()
{
    if (SplashForm)
        SplashForm->Label2->clear();
    if (const QAction* splash = findChild<QAction*>(QStringLiteral("Splasheinaus1")))
        SplashStatusOn = splash->isChecked();
    Panel4->setVisible(!ServiceMode);
    // A lost session, once told, is read no more: a window closed over this one tells nothing.
    if (LostSessionTold())
        return;
    if (DataModule1 && DataModule1->TabKostart) {
        // Read through a cursor of its own: the cost-type window's row does not move.
        QList<QPair<int, int>> rows;
        Table kostart(QStringLiteral("TuloDB"), DataModule1->TabKostart->tableName());
        try {
            kostart.open();
            for (kostart.first(); !kostart.eof(); kostart.next())
                rows.append({kostart.fieldByName(QStringLiteral("A_RubrikNr"))->asInteger(),
                    kostart.fieldByName(QStringLiteral("A_Nr"))->asInteger()});
        } catch (const EDatabaseError&) {
            PassOnRefusal();
            // A client without its cost types keeps the rubrics empty.
        }
        InitRubrikKostart(rows);
        try {
            LoadKostenAusZeiterfFlag();
        } catch (const EDatabaseError&) {
            PassOnRefusal();
            // The flag read last stays; a lost session was told when it was met.
        }
    }
    // Once per run, as soon as the tour window exists.
    if (!tourDatesDone_ && AppHooks().planning.UpdateAllNextDates.isSet())
        tourDatesDone_ = AppHooks().planning.UpdateAllNextDates();
}

void TF_TuloMain::setAddressClick(std::function<void()> action)
{
    addressClick_ = std::move(action);
}

bool TF_TuloMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && addressClick_
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        runGuarded(addressClick_);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TF_TuloMain::closeEvent(QCloseEvent* e)
{
    QCoreApplication::processEvents();
    WriteSyslog(QStringLiteral("LOGOUT PROGEND"));
    FormStorMain.saveWindow(*this, FormPlacement::AllParts);
    QMainWindow::closeEvent(e);
    // The program ends with its main window: the splash backdrop and the hidden pre-created
    // windows must not keep the message loop running.
    if (e->isAccepted())
        QCoreApplication::exit(0);
}

bool GetRgKopieVermerk()
{
    return F_TuloMain && F_TuloMain->RgKopieVermerk->isChecked();
}

void SetRgKopieVermerk(bool value)
{
    if (F_TuloMain)
        F_TuloMain->RgKopieVermerk->setChecked(value);
}

void TF_TuloMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Stored as it changes, so that the state survives however the program ends.
    if (e->type() == QEvent::WindowStateChange && !restoringState_)
        FormStorMain.saveWindow(*this, FormPlacement::AllParts);
}

bool TF_TuloMain::event(QEvent* e)
{
    // A refused read is told in its box; the window is active all the same.
    if (e->type() == QEvent::WindowActivate)
        RunDbAction([this] { FormActivate(); });
    // A menu or window over the buttons takes the mouse's leaving with it.
    if (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked
        || e->type() == QEvent::WindowDeactivate || e->type() == QEvent::WindowActivate)
        settleButtonsLater();
    const bool done = QMainWindow::event(e);
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show)
        fitWidth();
    return done;
}

void TF_TuloMain::settleButtons()
{
    const QWidget* atMouse = QApplication::widgetAt(QCursor::pos());
    for (QToolButton* button : Panel1->findChildren<QToolButton*>()) {
        if (button->underMouse() && atMouse != button && !button->isAncestorOf(atMouse)) {
            button->setAttribute(Qt::WA_UnderMouse, false);
            button->update();
        }
    }
}

void TF_TuloMain::settleButtonsLater()
{
    QTimer::singleShot(0, this, &TF_TuloMain::settleButtons);
}

void TF_TuloMain::Timer1Timer()
{
    UpdateClock();
}

void TF_TuloMain::UpdateClock()
{
    lbUhrzeit->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (lbDatum->text() != today)
        lbDatum->setText(today);
}

void TF_TuloMain::fitWidth()
{
    // At least 960 wide; wider when the platform's fonts need more room for buttons and clock.
    const int needed = qMax(960, layout()->totalMinimumSize().width());
    setMinimumWidth(needed);
    if (width() < needed)
        resize(needed, height());
}

QMenu* TF_TuloMain::addMainMenu(const QString& objectName, const QString& caption)
{
    QMenu* menu = MainMenu1->addMenu(caption);
    menu->setObjectName(objectName);
    connect(menu, &QMenu::aboutToHide, this, &TF_TuloMain::settleButtonsLater);
    menu->menuAction()->setObjectName(objectName);
    endWithCancel(menu);
    return menu;
}

QMenu* TF_TuloMain::addSubMenu(QMenu* menu, const QString& objectName, const QString& caption)
{
    auto* sub = NewNamed<QMenu>(objectName, caption, menu);
    sub->menuAction()->setObjectName(objectName);
    menu->insertMenu(insertPoint(menu), sub);
    endWithCancel(sub);
    return sub;
}

QAction* TF_TuloMain::addMenuItem(
    QMenu* menu, const QString& objectName, const QString& caption, std::function<void()> action)
{
    auto* item = NewNamed<QAction>(objectName, caption, menu);
    menu->insertAction(insertPoint(menu), item);
    if (action)
        connect(item, &QAction::triggered, this, [this, action = std::move(action)] {
            runGuarded(action);
            settleButtons();
        });
    return item;
}

void TF_TuloMain::addMenuSeparator(QMenu* menu)
{
    menu->insertSeparator(insertPoint(menu));
}

QToolButton* TF_TuloMain::addSpeedButton(const QString& objectName, const QString& caption,
    const QString& hint, int row, int column, const QColor& fontColor, std::function<void()> action)
{
    auto* button = NewNamed<QToolButton>(objectName, Panel1);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    QFont f = button->font();
    f.setBold(true);
    f.setPixelSize(11);
    button->setFont(f);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, fontColor);
    button->setPalette(pal);
    // The designed 83 x 26; wider only when the caption would be cut, so that the window fits a
    // screen of 1024 pixels.
    button->setFixedSize(qMax(83, button->fontMetrics().horizontalAdvance(caption) + 8), 26);
    buttonGrid_->addWidget(button, row, column);
    if (action) {
        connect(button, &QToolButton::clicked, this, [this, action = std::move(action)] {
            runGuarded(action);
            settleButtons();
        });
    }
    return button;
}

void TF_TuloMain::runGuarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

bool CreateMainWindow(bool loginAtLoad, TF_TuloMain::UserChecker checker)
{
    if (!F_TuloMain)
        F_TuloMain = new TF_TuloMain();
    F_TuloMain->setUserChecker(std::move(checker));
    if (loginAtLoad && !F_TuloMain->RxLoginDialog1->login())
        return false;
    F_TuloMain->FormCreate();
    return true;
}

void FreeMainWindow()
{
    delete F_TuloMain;
    F_TuloMain = nullptr;
}
