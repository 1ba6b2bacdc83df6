#pragma once

#include <memory>

class Database;

// RAII transaction on one database. The outermost one is an immediate transaction (it takes
// the file's write lock at once, so two processes never deadlock upgrading a read); nested
// ones are savepoints. Destroyed without commit() it rolls back, so an exception that leaves
// the scope undoes every write made inside it on every table of the database.
class Transaction
{
public:
    explicit Transaction(Database& db);
    explicit Transaction(const std::shared_ptr<Database>& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    std::shared_ptr<Database> keep_;
    Database* db_ = nullptr;
    int level_ = 0;
    bool active_ = false;
};
