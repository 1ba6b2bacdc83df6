#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct THelpNode;

// "Verimo Hilfesystem": the tree of help topics and documents of the help folder, the description
// of the chosen entry, and "Anzeigen" to open a document with the desktop's program. Only files
// inside the help folder are opened.
class TF_HelpView : public QDialog
{
    Q_OBJECT
public:
    explicit TF_HelpView(const QString& helpFolder, QWidget* parent = nullptr);

    QTreeWidget* TV;
    QLabel* Label3; // folder
    QLabel* Label4; // document
    QPlainTextEdit* Memo1;
    QPushButton* btnShow;

    void BuildTree();
    void TVClick();
    // Opens the selected document (double click, "Anzeigen", Enter).
    void ShowDocument();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addNodes(QTreeWidgetItem* parent, const QVector<THelpNode>& nodes);

    QString helpFolder_;
};

// What the window shows when the help folder holds no topic.
QString NoHelpTopicsText(const QString& helpFolder);
void ShowHelpBrowser();
