/*
 * Carries a reference-table window from its configuration to its closing. The public constructor
 * sends the configuration through WithRefTableSource, which may create a table and source, and
 * delegates to the private one, which applies columns and build hook. ShowRefTableForm then calls
 * openTable and showModal, and closeEvent ends the modal loop. A non-empty config_.tableName marks
 * the table as the window's own, to be parented and closed by it.
 */
#include "masterdata/reference/RefTableWindow.h"

#include "core/base/CommonWindow.h"
#include "core/data/AutoRefreshGuard.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace
{

// The frame needs its data source before it is built; a table of the window's own is made here
// and handed to the window afterwards.
RefTableConfig WithRefTableSource(RefTableConfig config)
{
    if (config.tableName.isEmpty())
        return config;
    auto* table = new Table(kTuloDB, config.tableName);
    table->setObjectName(QStringLiteral("Tab") + config.spec.placementSection);
    if (!config.indexName.isEmpty())
        table->setIndexName(config.indexName);
    if (config.newRecord)
        table->onNewRecord = config.newRecord;
    if (config.beforeDelete)
        table->beforeDelete = config.beforeDelete;
    config.spec.source = new DataSource(table);
    return config;
}

} // namespace

TF_RefTable::TF_RefTable(RefTableConfig config, QWidget* parent)
    : TF_RefTable(WithRefTableSource(std::move(config)), parent, Prepared{})
{
}

// The Prepared tag only tells this overload from the public one. MasterDataWindow reads
// prepared.spec before the move into config_, because a base class is initialised before the
// members.
TF_RefTable::TF_RefTable(RefTableConfig prepared, QWidget* parent, Prepared)
    : MasterDataWindow(prepared.spec, parent)
    , config_(std::move(prepared))
{
    if (!config_.tableName.isEmpty()) {
        // Deleted after the controls bound to them (children go in the order they came).
        DataSource* source = config_.spec.source;
        source->setParent(this);
        source->dataSet()->setParent(this);
    }
    if (config_.fullNavigator)
        DBNavigator->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
            DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Edit, DbNavigator::Post,
            DbNavigator::Cancel, DbNavigator::Refresh});
    Grid->setColumns(config_.columns);

    sbtnClose = NewNamed<QPushButton>("sbtnClose", QStringLiteral("S&chließen"), Panel2);
    sidePanelLayout()->addWidget(sbtnClose);
    connect(sbtnClose, &QPushButton::clicked, this, &QWidget::close);

    // The hook runs before the pages are counted, since it may add some. A hook that adds none,
    // such as BuildMwstForm, still leaves the page control hidden.
    if (config_.build)
        config_.build(*this);
    if (PageControl1->count() == 0)
        PageControl1->hide();
    finishSetup();
}

// The body runs before QObject deletes the children, so the window's own table can still be closed
// here.
TF_RefTable::~TF_RefTable()
{
    // A table of the window's own is closed with it; a data-module table stays as it was.
    if (!config_.tableName.isEmpty() && table())
        table()->close();
}

void TF_RefTable::openTable(bool append)
{
    Table* t = table();
    // Opening and moving share one action, so an exception from open() skips the move.
    RunDbAction([&] {
        if (!t->isActive())
            t->open();
        if (append)
            t->append();
        else
            t->last();
    });
}

void TF_RefTable::showModal()
{
    QEventLoop loop;
    // The loop lives on this stack frame. loop_ is cleared afterwards so that a later closeEvent
    // cannot reach a loop that is gone.
    loop_ = &loop;
    RunWindowModal(this, loop);
    loop_ = nullptr;
}

void TF_RefTable::printList(bool preview, const QString& layoutFile)
{
    if (config_.print)
        config_.print(preview, layoutFile);
}

void TF_RefTable::closeEvent(QCloseEvent* e)
{
    // The frame decides first: if it refuses the close, the loop must go on running.
    MasterDataWindow::closeEvent(e);
    if (e->isAccepted() && loop_)
        loop_->quit();
}

void ShowRefTableForm(RefTableConfig config, bool append)
{
    // Declared before the form and so destroyed after it: the guard also spans the closing of the
    // table.
    AutoRefreshGuard noRefresh;
    TF_RefTable form(std::move(config), nullptr);
    form.openTable(append);
    form.showModal();
}
