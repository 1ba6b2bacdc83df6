#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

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

    // The file name is matched without letter case in its folder ("VRPlan01.INI" finds
    // "VRPlan01.ini"); a new file gets the name as given.
    FormPlacement(const QString& iniFile, const QString& section);

    // The folder a file name without a folder lies in (the per-user settings folder); until it
    // is set, such a name stays relative to the working folder.
    static void setDefaultFolder(const QString& folder);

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
    // Applies what is stored; false when nothing was stored. A stored place outside every
    // screen is pulled back onto the primary screen; a minimised window comes back normal.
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
