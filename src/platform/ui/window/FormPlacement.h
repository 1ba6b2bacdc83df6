#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QAbstractButton;
class QSettings;
class QTableView;
class QWidget;

// Window placement and stored properties of one window, kept in one section of an ini file
// (VRPlan00.ini ... VRPlan04.ini, VerimoX04.ini). Keys of stored properties are
// "<objectName>.<Property>" ("GridKunden.Columns", "lbSort.Caption", "CheckBox1.Checked").
//
// Every save returns false when the file cannot be written (read-only file, missing or
// unwritable folder); nothing is shown and nothing is thrown, the window stays as it is.
class FormPlacement
{
public:
    // What of the window itself is kept.
    enum Part { Position = 1, Size = 2, State = 4, AllParts = Position | Size | State };

    // A plain file name ("VRPlan01.ini") lies in the per-user settings folder (settingsFile).
    // The file name is matched without letter case in its folder ("VRPlan01.INI" finds
    // "VRPlan01.ini"); a new file gets the name as given.
    FormPlacement(const QString& iniFile, const QString& section);

    // The per-user settings folder: VERIMO_WINDIR, else the user's configuration folder +
    // "/Verimo". The start-up makes it and sets it as the folder of every settings file.
    static QString userSettingsFolder();
    static void setDefaultFolder(const QString& folder);
    // Where a file left unwritten for a link out of its folder is told, once per file and run
    // (the program's log); until set, nowhere.
    static void setRefusalLog(std::function<void(const QString& message)> log);
    // The folder set at start, else userSettingsFolder(); never the working folder.
    static QString settingsFolder();
    // The one place a settings file name becomes a path: the name's plain file name in the
    // settings folder ("VRPlan01.ini", and "/VRPlan01.ini" made from an empty folder setting,
    // both give <settings folder>/VRPlan01.ini).
    static QString settingsFile(const QString& name);

    QString fileName() const { return file_; }
    QString section() const { return section_; }

    // False when the file exists but is read-only, or its folder cannot take a new file.
    bool isWritable() const;

    // --- Single values -------------------------------------------------------------------
    bool writeValue(const QString& key, const QVariant& value);
    QVariant readValue(const QString& key, const QVariant& defaultValue = {}) const;
    bool contains(const QString& key) const;
    bool removeSection();

    // --- The window itself ----------------------------------------------------------------
    bool saveWindow(const QWidget& window, int parts = AllParts);
    // Applies what is stored; false when nothing was stored. The stored place is the frame's top
    // left (WindowFrame); place and size are fitted into the available screen, a minimised
    // window comes back normal.
    bool restoreWindow(QWidget& window, int parts = AllParts) const;

    // --- Stored properties ----------------------------------------------------------------
    // Registers a property of a child control, saved by save() and restored by restore().
    // Supported: "Columns" (DbGrid layout, column widths of other table views), "Checked",
    // "Caption"/"Text" (labels, buttons, line edits), "Color" (grids), "Width", "Height", "ActivePage"
    // (tab widgets, stacked widgets: the objectName of the current page), "Sizes" (splitters),
    // "VertScrollPos" (scroll areas).
    void storeWindow(QWidget* window, int parts = AllParts);
    void storeProperty(QWidget* control, const QString& property);

    // Writes the window and every registered property in one go.
    bool save();
    // Restores the window and every registered property; false when the section is empty.
    bool restore() const;

    // --- Helpers for single controls -----------------------------------------------------
    bool saveProperty(const QWidget& control, const QString& property);
    bool restoreProperty(QWidget& control, const QString& property) const;

    bool saveCheckBox(const QAbstractButton& box);
    bool restoreCheckBox(QAbstractButton& box) const;

private:
    struct Stored {
        QPointer<QWidget> control;
        QString property;
    };

    static QString keyOf(const QWidget& control, const QString& property);
    static QVariant propertyValue(const QWidget& control, const QString& property);
    static void applyProperty(QWidget& control, const QString& property, const QVariant& value);
    static void writeWindow(QSettings& s, const QWidget& window, int parts);
    bool finish(QSettings& s) const;

    QString file_;
    QString section_;
    QPointer<QWidget> window_;
    int windowParts_ = 0;
    QVector<Stored> stored_;
};
