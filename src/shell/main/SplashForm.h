#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// Start-up progress window; after start-up it stays behind every window of the program as the
// background of the whole screen.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    QFrame* Panel1;
    QWidget* Image2; // stretched background picture, shown once start-up is done
    QWidget* Image1; // start picture
    QLabel* Label2; // status line
    QLabel* Label3; // product line
    QLabel* Label1;
    QFrame* Bevel1;
    QFrame* PanelMandant; // shown by the client switch while a client is being installed
    QLabel* Labelx;
    QLabel* Label4;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void placeElements();
};

// The splash window, or nullptr when none exists.
extern TSplashForm* SplashForm;

// Creates the splash window once; shows and paints it at once when show is set.
void CreateSplashForm(bool show);
// Status line "Initialisierung: " + text; while the line shows, it is painted at once. Nothing
// without a splash.
void SetSplashStatus(const QString& text);
// The status line as the data module reports the tables it opens, painted at once likewise.
void ShowSplashStatusLine(const QString& text);
// Covers the screen, shows or hides the splash and puts it behind all other windows.
void SetSplashVisible(bool visible);
// End of start-up: the loading elements go, the background picture comes.
void HideSplashLoadingElements();
void ShowSplashImage2();
void FreeSplashForm();
