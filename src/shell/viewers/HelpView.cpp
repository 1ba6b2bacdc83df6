/*
 * Shows the help tree in a dialog and opens the chosen document with the program's shell-open
 * handler. BuildTree turns the nodes from BuildHelpTree into tree items that carry path,
 * description and kind in data roles, and the handlers work from the current item's roles alone.
 * ShowHelpBrowser fills the tree before it runs the dialog, because showEvent then selects the
 * first entry and fills the panel.
 */
#include "shell/viewers/HelpView.h"

#include "core/base/Common.h"
#include "core/base/CommonWindow.h"
#include "core/base/SmallFiles.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "platform/ui/desktop/NewNamed.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/main/Tulomain.h"
#include "shell/viewers/HelpTree.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Item data in column 0, written by addNodes and read by TVClick and ShowDocument.
enum Role { PathRole = Qt::UserRole, DescriptionRole, KindRole };

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = NewNamed<QLabel>(QString::fromLatin1(name), parent);
    // A label paints no background of its own by default, so the white palette colour needs this.
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(200);
    return label;
}

// The desktop's "open" of the program, which tests replace.
bool openWithShell(const QString& file)
{
    // The handler is read by swapping in an empty one and taking what the setter returns; the next
    // line puts it back at once.
    const ShellOpenHandler handler = SetShellOpenHandler({});
    SetShellOpenHandler(handler);
    // With no handler set this is false, and ShowDocument reports that the document cannot be
    // opened.
    return handler && handler(file, QString());
}

} // namespace

TF_HelpView::TF_HelpView(const QString& helpFolder, QWidget* parent)
    : QDialog(parent)
    , helpFolder_(helpFolder)
{
    QVBoxLayout* layout = SetUpDialog(this, "F_HelpView", QStringLiteral("Verimo Hilfesystem"));
    TV = NewNamed<QTreeWidget>("TV", this);
    TV->setHeaderHidden(true);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setStyleSheet(QStringLiteral("QTreeView::item:selected { background: #2020FF; color: white; }"));
    layout->addWidget(TV, 3);

    auto* panel = NewNamed<QFrame>("Panel1", this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Verzeichnis"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dokument"), panel), 0, 1);
    Label3 = valueLabel(panel, "Label3");
    Label4 = valueLabel(panel, "Label4");
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Label4, 1, 1);
    Memo1 = NewNamed<QPlainTextEdit>("Memo1", panel);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(Memo1, 2, 0, 1, 2);
    btnShow = NewNamed<QPushButton>("btnShow", QStringLiteral("Anzeigen"), panel);
    btnShow->setAutoDefault(false);
    btnShow->setEnabled(false);
    grid->addWidget(btnShow, 3, 1, Qt::AlignRight);
    layout->addWidget(panel, 2);

    // Both signals are needed: keyboard moves change the current item without a click, and a click
    // on the item that is already current changes nothing. The slot takes no item and asks the
    // tree for the current one.
    connect(TV, &QTreeWidget::itemClicked, this, &TF_HelpView::TVClick);
    connect(TV, &QTreeWidget::currentItemChanged, this, &TF_HelpView::TVClick);
    connect(TV, &QTreeWidget::itemDoubleClicked, this, &TF_HelpView::ShowDocument);
    // Only entries with children expand, so documents, which have none, keep their file icon.
    connect(TV, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(TV, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
    connect(btnShow, &QPushButton::clicked, this, &TF_HelpView::ShowDocument);
    // Enter in the tree is handled in eventFilter.
    TV->installEventFilter(this);
    resize(640, 560);
}

// Can be called again, since the old items are cleared first. It selects nothing itself.
void TF_HelpView::BuildTree()
{
    TV->clear();
    addNodes(nullptr, BuildHelpTree(helpFolder_));
}

// Adds the nodes in the order given and recurses into their children; a null parent means the top
// level. The tree widget owns the items.
void TF_HelpView::addNodes(QTreeWidgetItem* parent, const QVector<THelpNode>& nodes)
{
    for (const THelpNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV);
        item->setText(0, node.caption);
        item->setData(0, PathRole, node.path);
        item->setData(0, DescriptionRole, node.description);
        item->setData(0, KindRole, int(node.kind));
        if (node.kind == THelpNode::Document) {
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            item->setForeground(0, QColor(Qt::blue));
            QFont bold = TV->font();
            bold.setBold(true);
            item->setFont(0, bold);
        } else {
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        }
        addNodes(item, node.children);
    }
}

// Fills the panel from the current item. Only a document enables the button; for a topic the
// document label stays empty.
void TF_HelpView::TVClick()
{
    const QTreeWidgetItem* item = TV->currentItem();
    if (!item) {
        // An empty tree says where the help topics are looked for and what makes one.
        Memo1->setPlainText(TV->topLevelItemCount() == 0 ? NoHelpTopicsText(helpFolder_) : QString());
        Label3->setText(TV->topLevelItemCount() == 0 ? DisplayPath(helpFolder_) : QString());
        Label4->clear();
        btnShow->setEnabled(false);
        return;
    }
    // The description ends each line with "\r": "a\rb\r" loses the last one and is shown as
    // "a\nb", without an empty line at the end.
    QString text = item->data(0, DescriptionRole).toString();
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    Memo1->setPlainText(text.split(QLatin1Char('\r')).join(QLatin1Char('\n')));
    const QString path = item->data(0, PathRole).toString();
    const bool document = item->data(0, KindRole).toInt() == THelpNode::Document;
    // For a document this is the folder of the file itself, which can differ from the topic folder
    // when FNAME: points elsewhere.
    Label3->setText(document ? QFileInfo(path).absolutePath() : path);
    Label4->setText(document ? path : QString());
    btnShow->setEnabled(document);
}

// Double click, button and Enter all end here. On a topic it does nothing, so a double click there
// just expands or collapses the entry.
void TF_HelpView::ShowDocument()
{
    const QTreeWidgetItem* item = TV->currentItem();
    if (!item || item->data(0, KindRole).toInt() != THelpNode::Document)
        return;
    const QString file = item->data(0, PathRole).toString();
    // Checked at each opening, since the path comes unchecked from a description file and the file
    // may have gone since the tree was built.
    if (!IsInsideHelpFolder(helpFolder_, file)) {
        ShowErrorBox(
            QStringLiteral("Das Dokument\r%1\rliegt nicht im Hilfe-Verzeichnis oder fehlt.").arg(file));
    } else if (!openWithShell(file)) {
        ShowErrorBox(QStringLiteral("Das Dokument\r%1\rkann nicht geöffnet werden.").arg(file));
    }
    // Puts the focus back in the tree after the button or a message box, so that arrow keys and
    // Enter go on working there.
    TV->setFocus();
}

bool TF_HelpView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TV && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main key, Enter the one on the keypad. Only Shift is tested, because the
        // keypad key carries a modifier of its own.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            ShowDocument();
            // Consumed, so neither the tree nor the dialog handles the key a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_HelpView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A selection made before showing is kept; otherwise the first entry becomes current.
    if (!TV->currentItem() && TV->topLevelItemCount() > 0)
        TV->setCurrentItem(TV->topLevelItem(0));
    // With an empty tree no current-item signal comes, and this call is what puts the hint text
    // into the panel.
    TVClick();
    TV->setFocus();
}

QString NoHelpTopicsText(const QString& helpFolder)
{
    return QStringLiteral(
        "Es sind keine Hilfethemen vorhanden.\nSie werden im Ordner\n%1\ngesucht.\nJedes Thema ist "
        "ein Unterordner mit einer gleichnamigen .txt-Datei daneben, deren Zeile \"TITLE:\" den "
        "Titel nennt.")
        .arg(DisplayPath(helpFolder));
}

void ShowHelpBrowser()
{
    // "Help" is appended without a separator, so ProgramFolder has to end in one.
    auto form = std::make_unique<TF_HelpView>(ProgramFolder + QStringLiteral("Help"));
    PlaceAtMainForm(form.get(), 100, 100);
    form->BuildTree();
    form->exec();
}
