#include "TypingFaults.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/source/DbAction.h"
#include "support/LoopIdle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace
{

bool typingNow = false;

bool InsideAList(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A control a worker types into or ticks: a line edit (not the one inside a spin or choice box), a
// choice box, a spin box, a check box; none inside a list.
bool IsTypedField(const QWidget& w, const QWidget& window)
{
    if (InsideAList(w, window))
        return false;
    if (qobject_cast<const QLineEdit*>(&w))
        return !qobject_cast<const QAbstractSpinBox*>(w.parentWidget())
            && !qobject_cast<const QComboBox*>(w.parentWidget());
    return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w)
        || qobject_cast<const QCheckBox*>(&w);
}

bool ShownAndEnabled(const QWidget& w)
{
    return w.isVisible() && w.isEnabled();
}

// A field that takes typed values: not one that only shows them.
bool TakesValues(const QWidget& w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
        return !spin->isReadOnly();
    return true;
}

QString FieldName(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

QRect PlaceInWindow(const QWidget& w, const QWidget& window)
{
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

// The fields in the order Tab reaches them, from the first in reading order.
std::vector<QWidget*> TabWalk(QWidget& window)
{
    std::vector<QWidget*> walk;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (w->window() == &window && ShownAndEnabled(*w) && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy() && IsTypedField(*w, window))
            walk.push_back(w);
    if (walk.empty())
        return walk;
    const auto first = std::min_element(walk.begin(), walk.end(), [&window](QWidget* a, QWidget* b) {
        const QRect pa = PlaceInWindow(*a, window);
        const QRect pb = PlaceInWindow(*b, window);
        return std::pair(pa.top(), pa.left()) < std::pair(pb.top(), pb.left());
    });
    std::rotate(walk.begin(), first, walk.end());
    return walk;
}

// Tab from a to b in reading order: right in the same row, down to a later row, or up to the top
// of a column of fields further right.
bool ReadingOn(const QRect& a, const QRect& b)
{
    const bool sameRow = std::abs(a.center().y() - b.center().y()) < std::min(a.height(), b.height()) / 2;
    if (sameRow)
        return b.left() > a.left();
    return b.center().y() > a.center().y() || b.left() > a.left();
}

void CheckTabOrder(QWidget& window, QStringList& faults)
{
    const std::vector<QWidget*> walk = TabWalk(window);
    for (size_t i = 1; i < walk.size(); ++i)
        if (!ReadingOn(PlaceInWindow(*walk[i - 1], window), PlaceInWindow(*walk[i], window)))
            faults << QStringLiteral("Tab from %1 goes back to %2")
                          .arg(FieldName(*walk[i - 1]), FieldName(*walk[i]));
    // A control that takes no keyboard at all (the arrows beside a year) is the mouse's only.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (ShownAndEnabled(*w) && IsTypedField(*w, window) && TakesValues(*w)
            && w->focusPolicy() != Qt::NoFocus && !(w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            faults << QStringLiteral("%1 is not reached by Tab").arg(FieldName(*w));
}

// Where every shown control of the window stands, lists' own parts aside.
QMap<QWidget*, QRect> ControlPlaces(QWidget& window)
{
    QMap<QWidget*, QRect> places;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && !InsideAList(*w, window))
            places.insert(w, PlaceInWindow(*w, window));
    return places;
}

QString RectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A value longer than the field shows: letters, or for a field of numbers or dates (or one that
// takes no letters) a number of nine digits, as long as a field of numbers takes.
void TypeLong(QLineEdit& edit)
{
    const auto* db = qobject_cast<const DbEdit*>(&edit);
    const bool text = !db || !db->field() || db->field()->dataType() == ftString;
    edit.selectAll();
    if (text)
        QTest::keyClicks(&edit, QString(std::min(edit.maxLength(), 60), QLatin1Char('W')));
    if (!text || edit.text().isEmpty() || edit.text() == QLatin1String("0")) {
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("123456789").left(edit.maxLength()));
    }
}

// The typed value dropped: a data field's by Esc and its row's edit cancelled, another's by its
// text as it was.
void DropLong(QLineEdit* edit, const QString& before)
{
    if (auto* db = qobject_cast<DbEdit*>(edit)) {
        if (db->holdsTypedValue() && db->hasFocus())
            QTest::keyClick(db, Qt::Key_Escape);
        if (Table* t = db->field() ? db->field()->dataSet() : nullptr)
            RunDbAction([t] {
                if (t->state() == dsEdit || t->state() == dsInsert)
                    t->cancel();
            });
    } else if (edit) {
        edit->setText(before);
    }
}

// What moved or changed size since `before`, a few controls at most.
void CompareWith(QWidget& window, const QSize& size, const QMap<QWidget*, QRect>& before,
    const QString& where, QStringList& faults)
{
    if (window.size() != size)
        faults << where
                + QStringLiteral("the window from %1x%2 to %3x%4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(window.width())
                      .arg(window.height());
    const QMap<QWidget*, QRect> after = ControlPlaces(window);
    int moved = 0;
    for (auto it = before.begin(); it != before.end() && moved < 3; ++it)
        if (after.contains(it.key()) && after.value(it.key()) != it.value()) {
            faults << where + FieldName(*it.key()) + QStringLiteral(" from ") + RectText(it.value())
                    + QStringLiteral(" to ") + RectText(after.value(it.key()));
            ++moved;
        }
}

QStringList typedFields;

// Each field typed into as a worker does: in by Tab, a long value, out by Tab; the window and its
// controls stand as before, after the keys and after the Tab (and what a leave handler opened).
void TypeIntoFields(QWidget& window, QStringList& faults)
{
    QPointer<QWidget> alive = &window;
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        QPointer<QLineEdit> edit = e;
        if (!alive || !edit || !ShownAndEnabled(*e) || !IsTypedField(*e, window) || !TakesValues(*e)
            || e->echoMode() != QLineEdit::Normal)
            continue;
        e->setFocus(Qt::TabFocusReason);
        RunUntilIdle();
        if (!alive || !edit || !edit->hasFocus())
            continue;
        const QString name = FieldName(*e);
        typedFields << window.objectName() + QLatin1Char('/') + name;
        const QSize size = window.size();
        const QMap<QWidget*, QRect> before = ControlPlaces(window);
        const QString was = edit->text();
        TypeLong(*edit);
        RunUntilIdle();
        if (!alive)
            return;
        CompareWith(window, size, before, QStringLiteral("typed into %1: ").arg(name), faults);
        if (edit && edit->hasFocus()) {
            QTest::keyClick(edit, Qt::Key_Tab);
            RunUntilIdle();
            if (!alive)
                return;
            CompareWith(window, size, before, QStringLiteral("Tab out of %1: ").arg(name), faults);
        }
        DropLong(edit, was);
        RunUntilIdle();
    }
}

void CheckTypingPage(QWidget& window, int checks, QStringList& faults)
{
    if (checks & TypingTabOrder)
        CheckTabOrder(window, faults);
    if (checks & TypingStandStill)
        TypeIntoFields(window, faults);
}

} // namespace

bool TypingIntoWindow()
{
    return typingNow;
}

QStringList TypedFields()
{
    return typedFields;
}

QStringList TypingFaults(QWidget& window, int checks)
{
    // A window the typing opened (a leave handler's) goes unchanged.
    if (typingNow) {
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            dialog->reject();
        else
            window.close();
        return {};
    }
    typingNow = true;
    // A window a leave handler opens over it (the description's editor after a price) goes.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&window] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == &window || modal->objectName() == QLatin1String("ScriptedMessageBox"))
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start(20);
    QStringList faults;
    QPointer<QWidget> alive = &window;
    CheckTypingPage(window, checks, faults);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        QPointer<QTabWidget> pages = tabs;
        const int checked = tabs->currentIndex();
        for (int i = 0; alive && pages && i < pages->count(); ++i) {
            if (!pages->isVisible() || !pages->isTabEnabled(i) || i == checked)
                continue;
            pages->setCurrentIndex(i);
            RunUntilIdle();
            if (alive)
                CheckTypingPage(window, checks, faults);
        }
    }
    typingNow = false;
    faults.removeDuplicates();
    return faults;
}
