#pragma once

#include "printforms/layout/EditedReport.h"

#include <QDialog>
#include <QList>
#include <QPoint>

#include <memory>

class FormPlacement;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class ReportComponent;
class TAlignDialog;
class TCaptionDialog;
class TFontColorDialog;
class TFramedialog;
class TOptionsDialog;
class TPictureDialog;
class TPrivateImage;
class TPrivateLabel;
class TPrivatePanel;

// The grid step of dragging in the layout editor (1 to 16), kept for the program run.
extern int RasterStep;

// "Druckformulare anpassen": moves, sizes, shows and hides the bands and elements of one print
// form variant, sets fonts, frames, alignment, captions, masks, margins and printer options, and
// saves them in the variant's layout file.
class TF_RepGen : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RepGen(QWidget* parent = nullptr);
    ~TF_RepGen() override;

    QTableWidget* Grid;
    QLineEdit* edTop;
    QLineEdit* edLeft;
    QLineEdit* edWidth;
    QLineEdit* edHeight;
    QGroupBox* GroupBoxMargins;
    QLineEdit* meTop;
    QLineEdit* meLeft;
    QLineEdit* meBottom;
    QLineEdit* meRight;
    QPushButton* btnMarginOK;
    QPushButton* btnMarginCancel;
    QPushButton* btnSave;
    QPushButton* btnOptions;
    QSpinBox* edRaster;
    QScrollArea* ScrollBox1;
    QWidget* Page;
    QWidget* PanelForm;
    QLabel* StatusBar1;
    QMenu* PopupLabel;
    QAction* MenuFont;
    QAction* MenuFrame;
    QAction* MenuCaption;
    QAction* MenuAlign;
    QMenu* PopupImage;
    QAction* MenuFormat;
    QAction* MenuImageFrame;

    TFramedialog* Framedialog;
    TCaptionDialog* CaptionDialog;
    TPictureDialog* PictureDialog;
    TAlignDialog* AlignDialog;
    TOptionsDialog* OptionsDialog;
    TFontColorDialog* FontDialog;

    // Prepares the editor for a variant: false when the form type has no report.
    bool Prepare(int formType, const QString& title, const QString& layoutFile, int left, int top);
    void SaveLayoutFile();

    // The mirror of a band or element by name; nullptr when none.
    QWidget* mirror(const QString& name) const;
    QWidget* selection() const { return selected_; }
    // A press on a mirror (label, image or band), as the mouse gives it.
    void MirrorMouseDown(QWidget* mirror, Qt::MouseButton button, QPoint pos);
    void MirrorMouseMove(QWidget* mirror, QPoint pos);
    void MirrorMouseUp();
    // Ctrl or Shift with an arrow key; true when the key was used.
    bool ArrowKey(int key, Qt::KeyboardModifiers modifiers);
    // Switches the "Aktiv" column of a grid row (not of plain, group or sub-detail bands).
    void ToggleActive(int row);
    // The popup commands of the selected mirror, and the band frame.
    void FontClick();
    void FrameClick();
    void CaptionClick();
    void AlignClick();
    void PictureClick();
    void BandFrameClick(TPrivatePanel* band);
    void MarginOkClick();
    void MarginCancelClick();
    void OptionsClick();

    int leftMargin() const { return left_; }
    int rightMargin() const { return right_; }
    int topMargin() const { return top_; }
    int bottomMargin() const { return bottom_; }
    int printableWidth() const { return printableWidth_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMetaObject::Connection focusConnection_;
    void buildMirrors();
    void fillGrid();
    void paintGridRow(int row);
    void showMargins();
    void placeForm();
    void showPosition(QWidget* w);
    void selectMirror(QWidget* w);
    void unselectLabel();
    void selectGridRow(int row);
    void copyGeometry(QWidget* w);
    void releaseReport();
    void marginFocusChanged(QWidget* now);
    QPoint dialogPlace(int dx, int dy) const;

    int formType_ = 0;
    QString title_;
    QString layoutFile_;
    QList<ReportComponent*> controls_;
    QList<QWidget*> mirrors_; // by control, nullptr for controls without one
    int left_ = 0;
    int right_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    int printableWidth_ = 0;
    bool built_ = false;
    QWidget* selected_ = nullptr;
    bool dragging_ = false;
    QPoint pressPos_;
    std::unique_ptr<FormPlacement> placement_;
};

// Opens the layout editor modally for one variant at (left, top); saving happens inside.
void OpenLayoutEditor(int formType, const QString& title, const QString& layoutFile, int left, int top);
