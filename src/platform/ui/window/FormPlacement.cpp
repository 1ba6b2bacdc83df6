/*
 * Saves and restores a window's place, size and state, and chosen properties of its controls, as
 * text in one section of an ini file. The path is resolved once, in the constructor; after that
 * each operation opens its own QSettings on it. Writers ask isWritable first and sync before they
 * return, so their result tells whether the file took the data. propertyValue and applyProperty
 * are a pair: one turns a control's state into a storable value, the other reads that form back,
 * so a change to one needs the same change in the other.
 */
#include "platform/ui/window/FormPlacement.h"

#include "platform/ui/window/WindowFrame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

namespace
{

const char* const kLeft = "Left";
const char* const kTop = "Top";
const char* const kWidth = "Width";
const char* const kHeight = "Height";
const char* const kState = "State"; // 0 normal, 1 minimised, 2 maximised

// Kept inside a function so that it exists at the first call, however early in the start-up that
// comes. The reference lets setDefaultFolder assign to it.
QString& defaultFolder()
{
    static QString folder;
    return folder;
}

std::function<void(const QString&)>& refusalLog()
{
    static std::function<void(const QString&)> log;
    return log;
}

// A link out of the settings folder is refused; the log hears of it once per file.
void logRefusedLink(const QString& file)
{
    // Without a log the file is not marked as told, so a log set later still hears of it.
    static QSet<QString> told;
    if (!refusalLog() || told.contains(file))
        return;
    // Marked before the log is called, so a log that comes back here for the same file ends at the
    // check above.
    told.insert(file);
    refusalLog()(QStringLiteral("Fensterposition nicht gespeichert, die Datei ist eine Verknüpfung aus "
                                "ihrem Verzeichnis heraus: ")
        + QDir::toNativeSeparators(file));
}

// The existing file in the folder whose name matches without letter case, else the name as given.
QString resolveFile(const QString& name)
{
    // A relative name loses any folder part: "sub/VRPlan01.ini" becomes VRPlan01.ini in the
    // settings folder. An absolute path is used where it points.
    const QString path = QFileInfo(name).isRelative() ? FormPlacement::settingsFile(name) : name;
    const QFileInfo info(path);
    // An exact match wins over a file that differs only in letter case.
    if (info.exists())
        return info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    if (dir.exists()) {
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString& entry : entries) {
            if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
                return dir.absoluteFilePath(entry);
        }
    }
    return info.absoluteFilePath();
}

// Sets ok to false for a missing key as well as for text that is no whole number: " 12 " gives 12,
// "12px" gives 0 with ok false. Callers must look at ok, since 0 is also a legal value, and must
// not pass a null pointer for it.
int intValue(const QSettings& s, const char* key, bool* ok)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid()) {
        *ok = false;
        return 0;
    }
    return v.toString().trimmed().toInt(ok);
}

// Section widths of a plain table view, as "w0,w1,...".
QString headerWidths(const QTableView& view)
{
    // Widths stand in the order of the logical sections, not the order on screen. A hidden section
    // has size 0, which applyHeaderWidths skips on the way back.
    QStringList parts;
    const QHeaderView* header = view.horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        parts << QString::number(header->sectionSize(i));
    return parts.join(QLatin1Char(','));
}

// Takes each width on its own: "80,x,0,120" on three sections sets the first to 80, leaves the
// other two alone and ignores the fourth entry. The view needs its model by then, because without
// sections there is nothing to resize.
void applyHeaderWidths(QTableView& view, const QString& text)
{
    QHeaderView* header = view.horizontalHeader();
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size() && i < header->count(); ++i) {
        bool ok = false;
        const int w = parts[i].trimmed().toInt(&ok);
        if (ok && w > 0 && w < 10000)
            header->resizeSection(i, w);
    }
}

QString intList(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

} // namespace

QString FormPlacement::userSettingsFolder()
{
    // An empty variable counts as not set.
    const QString folder = qEnvironmentVariable("VERIMO_WINDIR");
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/Verimo");
}

// Must run before the FormPlacement objects that depend on it are made: each keeps the path it
// resolved in its constructor.
void FormPlacement::setDefaultFolder(const QString& folder)
{
    defaultFolder() = folder;
}

void FormPlacement::setRefusalLog(std::function<void(const QString& message)> log)
{
    refusalLog() = std::move(log);
}

QString FormPlacement::settingsFolder()
{
    return defaultFolder().isEmpty() ? userSettingsFolder() : defaultFolder();
}

QString FormPlacement::settingsFile(const QString& name)
{
    return QDir(settingsFolder()).filePath(QFileInfo(name).fileName());
}

FormPlacement::FormPlacement(const QString& iniFile, const QString& section)
    : file_(resolveFile(iniFile))
    , section_(section)
{
}

// Checked before each write, so that a refused file is not opened for it at all. The order
// matters: links first, then an existing file by its own permissions, and the folder only where
// the file has yet to be made.
bool FormPlacement::isWritable() const
{
    const QFileInfo info(file_);
    // A link is followed only into the settings folder.
    if (info.isSymLink()
        && !info.canonicalFilePath().startsWith(QFileInfo(info.absolutePath()).canonicalFilePath() + u'/')) {
        // The slash in the comparison keeps a sibling folder out: a target in "/a/settings2" does
        // not pass for "/a/settings". A link whose target is gone has an empty canonical path and
        // is refused too.
        logRefusedLink(file_);
        return false;
    }
    if (info.exists()) {
        // The read-only attribute counts even for a user the system would let write.
        return info.isFile() && (info.permissions() & QFileDevice::WriteOwner) && info.isWritable();
    }
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// Ends a save: the caller must have opened exactly one group. Without the sync the data would be
// written only later, and status() could not yet tell of a failed write.
bool FormPlacement::finish(QSettings& s) const
{
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool FormPlacement::writeValue(const QString& key, const QVariant& value)
{
    if (!isWritable())
        return false;
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    s.setValue(key, value);
    return finish(s);
}

QVariant FormPlacement::readValue(const QString& key, const QVariant& defaultValue) const
{
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    return s.value(key, defaultValue);
}

bool FormPlacement::contains(const QString& key) const
{
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    return s.contains(key);
}

// Works from the top level of the file, with no group open, which is why it syncs by itself
// instead of calling finish.
bool FormPlacement::removeSection()
{
    if (!isWritable())
        return false;
    QSettings s(file_, QSettings::IniFormat);
    s.remove(section_);
    s.sync();
    return s.status() == QSettings::NoError;
}

// Expects the section's group to be open already. Keys of parts not asked for, or skipped here,
// keep the values the file has.
void FormPlacement::writeWindow(QSettings& s, const QWidget& window, int parts)
{
    const bool maximised = window.isMaximized();
    // The normal place, so that a maximised window comes back with a sensible normal size.
    const QRect normal = WindowFrame::normalFrame(window);
    // A place the program took from a passing state of another window is taken anew next time.
    if ((parts & Position) && !WindowFrame::isPlaceUnstored(window)) {
        s.setValue(QLatin1String(kLeft), normal.x());
        s.setValue(QLatin1String(kTop), normal.y());
    }
    if (parts & Size) {
        // restoreWindow hands the size to resize(), which counts without the frame. A normal
        // window can be asked directly; for a maximised, minimised or full-screen one the normal
        // frame is known instead, and the margins have to come off it.
        const QSize inside = maximised || window.isMinimized() || window.isFullScreen()
            ? normal.size().shrunkBy(WindowFrame::assumedMargins())
            : window.size();
        s.setValue(QLatin1String(kWidth), inside.width());
        s.setValue(QLatin1String(kHeight), inside.height());
    }
    // Maximised is tested first, so a window that carries both flags is stored as 2. Full screen
    // without either is stored as 0.
    if (parts & State)
        s.setValue(QLatin1String(kState), maximised ? 2 : (window.isMinimized() ? 1 : 0));
}

bool FormPlacement::saveWindow(const QWidget& window, int parts)
{
    if (!isWritable())
        return false;
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    writeWindow(s, window, parts);
    return finish(s);
}

// The order counts: size and place come first, then the fit to the screen, which needs both, and
// the state last, so that a maximised window has the stored size and place to go back to.
bool FormPlacement::restoreWindow(QWidget& window, int parts) const
{
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    bool any = false;
    if (parts & Size) {
        bool okW = false, okH = false;
        const int w = intValue(s, kWidth, &okW);
        const int h = intValue(s, kHeight, &okH);
        // Width and height count only as a pair, and only above zero. Left and top below may be
        // zero or negative, as on a screen to the left of the main one.
        if (okW && okH && w > 0 && h > 0) {
            window.resize(w, h);
            any = true;
        }
    }
    if (parts & Position) {
        bool okX = false, okY = false;
        const int x = intValue(s, kLeft, &okX);
        const int y = intValue(s, kTop, &okY);
        if (okX && okY) {
            WindowFrame::placeFrame(window, QPoint(x, y));
            any = true;
        }
    }
    // A window for which neither size nor place was stored is not moved.
    if (any)
        WindowFrame::fitOnScreen(window);
    if (parts & State) {
        bool ok = false;
        const int state = intValue(s, kState, &ok);
        if (ok) {
            // Other flags, such as full screen, are kept. A stored 2 maximises; 0, 1 and any other
            // number leave the window neither minimised nor maximised.
            Qt::WindowStates states = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
            if (state == 2)
                states |= Qt::WindowMaximized;
            window.setWindowState(states);
            any = true;
        }
    }
    return any;
}

void FormPlacement::storeWindow(QWidget* window, int parts)
{
    window_ = window;
    windowParts_ = parts;
}

// The order of registration is the order of saving and restoring, so a property that depends on
// another belongs after it. The control is held weakly and may be destroyed earlier.
void FormPlacement::storeProperty(QWidget* control, const QString& property)
{
    stored_.push_back({control, property});
}

// The object name is read at each save and restore, so it must be set by then and stay the same
// between runs. Two controls with the same name in one section share their keys, and the later
// save wins.
QString FormPlacement::keyOf(const QWidget& control, const QString& property)
{
    return control.objectName() + QLatin1Char('.') + property;
}

// An invalid result means that there is nothing to store, for instance because the control is not
// of a kind that has the property.
QVariant FormPlacement::propertyValue(const QWidget& control, const QString& property)
{
    if (property == QLatin1String("Columns")) {
        // A data grid offers its whole layout (order, widths, visibility) as one text.
        const QVariant layout = control.property("columnLayout");
        // An empty layout stops here as nothing to store; it does not fall through to the plain
        // header widths, which have another format.
        if (layout.isValid())
            return layout.toString().isEmpty() ? QVariant() : layout;
        if (const auto* view = qobject_cast<const QTableView*>(&control))
            return headerWidths(*view);
        return {};
    }
    if (property == QLatin1String("Checked")) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
            return button->isChecked();
        return {};
    }
    if (property == QLatin1String("Caption") || property == QLatin1String("Text")) {
        if (const auto* label = qobject_cast<const QLabel*>(&control))
            return label->text();
        if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
            return edit->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
            return button->text();
        return {};
    }
    if (property == QLatin1String("Color")) {
        const QVariant color = control.property("color");
        // Stored as "#rrggbb", so transparency is not kept.
        return color.isValid() ? QVariant(color.value<QColor>().name()) : QVariant();
    }
    if (property == QLatin1String("Width"))
        return control.width();
    if (property == QLatin1String("Height"))
        return control.height();
    if (property == QLatin1String("ActivePage")) {
        const QWidget* page = nullptr;
        if (const auto* tabs = qobject_cast<const QTabWidget*>(&control))
            page = tabs->currentWidget();
        else if (const auto* stack = qobject_cast<const QStackedWidget*>(&control))
            page = stack->currentWidget();
        // Storing the name instead of the index keeps the right page when pages are added or
        // moved.
        return page ? QVariant(page->objectName()) : QVariant();
    }
    if (property == QLatin1String("Sizes")) {
        if (const auto* splitter = qobject_cast<const QSplitter*>(&control))
            return intList(splitter->sizes());
        return {};
    }
    if (property == QLatin1String("VertScrollPos")) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&control))
            return area->verticalScrollBar()->value();
        return {};
    }
    // Any other name is read as a Qt property of the control; an unknown one gives an invalid
    // value.
    return control.property(property.toLatin1().constData());
}

// Does nothing where the control does not fit the property or the text cannot be read; the caller
// is not told.
void FormPlacement::applyProperty(QWidget& control, const QString& property, const QVariant& value)
{
    if (!value.isValid())
        return;
    // An ini file gives numbers and flags back as text, so the branches parse them from there.
    const QString text = value.toString();
    bool ok = false;
    if (property == QLatin1String("Columns")) {
        // Asks for the layout property first, as propertyValue does, so that a grid's layout text
        // is never read as a list of widths.
        if (control.property("columnLayout").isValid())
            control.setProperty("columnLayout", text);
        else if (auto* view = qobject_cast<QTableView*>(&control))
            applyHeaderWidths(*view, text);
    } else if (property == QLatin1String("Checked")) {
        // A change of the check mark emits the button's signals, so slots already connected run
        // during a restore.
        if (auto* button = qobject_cast<QAbstractButton*>(&control))
            button->setChecked(value.toBool());
    } else if (property == QLatin1String("Caption") || property == QLatin1String("Text")) {
        if (auto* label = qobject_cast<QLabel*>(&control))
            label->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(&control))
            edit->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(&control))
            button->setText(text);
    } else if (property == QLatin1String("Color")) {
        const QColor color(text);
        if (color.isValid() && control.property("color").isValid())
            control.setProperty("color", color);
    } else if (property == QLatin1String("Width")) {
        const int w = text.toInt(&ok);
        // A control managed by a layout gets its size from there again at the next layout pass.
        if (ok && w > 0)
            control.resize(w, control.height());
    } else if (property == QLatin1String("Height")) {
        const int h = text.toInt(&ok);
        if (ok && h > 0)
            control.resize(control.width(), h);
    } else if (property == QLatin1String("ActivePage")) {
        // A generic lambda, because the two page containers share these methods by name but not
        // through a common base class. The first page with the name wins, and without a match the
        // current page stays.
        auto pick = [&](auto* pages) {
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->widget(i)->objectName() == text) {
                    pages->setCurrentIndex(i);
                    return;
                }
            }
        };
        if (auto* tabs = qobject_cast<QTabWidget*>(&control))
            pick(tabs);
        else if (auto* stack = qobject_cast<QStackedWidget*>(&control))
            pick(stack);
    } else if (property == QLatin1String("Sizes")) {
        if (auto* splitter = qobject_cast<QSplitter*>(&control)) {
            QList<int> sizes;
            const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& part : parts) {
                const int v = part.trimmed().toInt(&ok);
                // One bad entry drops the whole list, since the sizes only make sense together.
                // Zero is allowed: it is a collapsed pane.
                if (!ok || v < 0)
                    return;
                sizes << v;
            }
            // A list from a splitter with another number of panes is ignored: "200,300" does
            // nothing to three panes.
            if (sizes.size() == splitter->count())
                splitter->setSizes(sizes);
        }
    } else if (property == QLatin1String("VertScrollPos")) {
        const int v = text.toInt(&ok);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&control); area && ok)
            area->verticalScrollBar()->setValue(v);
    } else {
        // Passes the value itself, not its text, and leaves the conversion to Qt. A name the class
        // does not declare becomes a dynamic property.
        control.setProperty(property.toLatin1().constData(), value);
    }
}

bool FormPlacement::saveProperty(const QWidget& control, const QString& property)
{
    return writeValue(keyOf(control, property), propertyValue(control, property));
}

// True means that a value was found, not that the control could use it.
bool FormPlacement::restoreProperty(QWidget& control, const QString& property) const
{
    const QVariant value = readValue(keyOf(control, property));
    if (!value.isValid())
        return false;
    applyProperty(control, property, value);
    return true;
}

bool FormPlacement::saveCheckBox(const QAbstractButton& box)
{
    return saveProperty(box, QStringLiteral("Checked"));
}

bool FormPlacement::restoreCheckBox(QAbstractButton& box) const
{
    return restoreProperty(box, QStringLiteral("Checked"));
}

// Goes through one QSettings object and one sync, where a saveProperty call for each control would
// write the file each time.
bool FormPlacement::save()
{
    if (!isWritable())
        return false;
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    if (window_)
        writeWindow(s, *window_, windowParts_);
    for (const Stored& stored : std::as_const(stored_)) {
        // The control was destroyed meanwhile; the value saved for it earlier stays in the file.
        if (!stored.control)
            continue;
        const QVariant value = propertyValue(*stored.control, stored.property);
        // An invalid value is left out, so the file keeps what it had under that key.
        if (value.isValid())
            s.setValue(keyOf(*stored.control, stored.property), value);
    }
    return finish(s);
}

bool FormPlacement::restore() const
{
    bool any = false;
    // The window comes first, so that splitter sizes and scroll positions are applied to a window
    // that already has its restored size.
    if (window_)
        any = restoreWindow(*window_, windowParts_);
    QSettings s(file_, QSettings::IniFormat);
    s.beginGroup(section_);
    for (const Stored& stored : stored_) {
        if (!stored.control)
            continue;
        const QVariant value = s.value(keyOf(*stored.control, stored.property));
        if (!value.isValid())
            continue;
        applyProperty(*stored.control, stored.property, value);
        any = true;
    }
    return any;
}
