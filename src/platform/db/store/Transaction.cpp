/*
 * Pairs each beginTransaction with one commit or rollback of the same level_; active_ tells
 * whether that is still owed.
 */
#include "platform/db/store/Transaction.h"

#include "platform/db/store/Database.h"
#include "platform/db/values/Errors.h"

Transaction::Transaction(Database& db)
    : db_(&db)
{
    level_ = db_->beginTransaction();
    active_ = true;
}

Transaction::Transaction(const std::shared_ptr<Database>& db)
    : keep_(db)
    , db_(db.get())
{
    level_ = db_->beginTransaction();
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void Transaction::commit()
{
    if (!active_)
        throw EDatabaseError(QStringLiteral("Keine Transaktion aktiv."), DbErrorCode::General);
    // If this throws, active_ stays true and the destructor still rolls back.
    db_->commitTransaction(level_);
    active_ = false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    // Cleared first, so a rollback that throws is not tried again by the destructor.
    active_ = false;
    db_->rollbackTransaction(level_);
}
