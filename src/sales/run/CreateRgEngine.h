#pragma once

#include "accounts/billing/BillingDueTest.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Table;
class TDataModule1;
class RecurringVisitCounter;
class RechplanWriter;

// The recurring-invoice run without its window: for every active object with billing on and every
// template of it that is not suspended, one provisional invoice per billing event of the period.
//
// A template period is billed once: before an invoice is made, the working invoices, the open
// items and the archived invoices are searched for the object, template and plan date. Each
// invoice is written in one transaction with its lines, stock bookings, the marks of the delivery
// notes it bills and the template's last date, so a failure or a kill leaves no partial invoice;
// a failed invoice is counted, logged and the run goes on with the next event.
struct RecurringRunResult {
    int created = 0; // invoices made (a zero invoice that was dropped counts too)
    int errors = 0; // invoices whose creation failed and was rolled back
    bool cancelled = false;
};

class RecurringInvoiceRun
{
public:
    explicit RecurringInvoiceRun(TDataModule1& dm);
    ~RecurringInvoiceRun();
    RecurringInvoiceRun(const RecurringInvoiceRun&) = delete;
    RecurringInvoiceRun& operator=(const RecurringInvoiceRun&) = delete;

    // Called with every log line ("ObjNr Formular ..." layout), after each event with the count
    // so far, and asked between events whether to stop.
    std::function<void(const QString&)> onLog;
    std::function<void(int created)> onProgress;
    std::function<bool()> cancelRequested;
    // The date the run writes as creation date; today unless a caller sets it.
    QDate today = QDate::currentDate();
    // Plan mode: each billing event becomes a row of this invoice plan instead of an invoice.
    RechplanWriter* plan = nullptr;

    // Bills [from, to]. Takes the write lock of the invoice and template tables for the run; the engine's
    // lock error reaches the caller before anything is written.
    RecurringRunResult run(const QDate& from, const QDate& to);
    // What the last run made, also when an error ended it: those invoices are committed.
    const RecurringRunResult& made() const { return made_; }

    // The single invoice of one plan row; "" when created or when there is nothing to create
    // (created tells which), else the German reason.
    QString createFromPlan(
        int objektNr, const QString& templateNr, const QDate& planDate, bool* created = nullptr);

    // R_Brutto of an invoice for object, template and plan date wherever it lies (working
    // invoices, open items, archive); false when there is none.
    bool RechnungExists(int objektNr, const QString& templateNr, const QDate& planDate, double& amount) const;

    // Header line of the run's log.
    static QString LogHeader();

private:
    struct Qualification {
        bool hasDeliveryNotes = false;
        bool hasLines = false;
        bool zeroAllowed = false;
    };
    void openRunTables();
    void closeRunTables();
    // For the current template (templates_).
    bool TemplateQualifies(int objektNr, const QDate& billDate, Qualification& q) const;
    // One invoice in one transaction; false (rolled back, logged) on failure. amount: R_Brutto.
    bool CreateRechnung(int objektNr, const BillingEvent& event, const Qualification& q, double& amount);
    void writeInvoice(
        int objektNr, const BillingEvent& event, const Qualification& q, double& amount, bool& kept);
    void processTemplate(int objektNr, const QDate& contractStart, const QDate& from, const QDate& to,
        RecurringRunResult& result);
    void log(const QString& line) const;
    // The template line's quantity after the tour-day or service-week rule of the billing range.
    double LineQuantity(int objektNr, const Table& line, const BillingEvent& event) const;

    TDataModule1& dm_;
    std::unique_ptr<Table> templates_;
    std::unique_ptr<Table> templateLines_;
    std::unique_ptr<Table> workInvoices_;
    std::unique_ptr<Table> openItems_;
    std::unique_ptr<Table> archivedInvoices_;
    std::unique_ptr<Table> deliveryNotes_;
    std::unique_ptr<Table> deliveryLines_;
    std::unique_ptr<RecurringVisitCounter> visits_;
    // Calendars read once per run, by I_DefNo.
    std::map<int, std::vector<BillingCalendarRow>> calendars_;
    const std::vector<BillingCalendarRow>& calendar(int calendarNr);
    // What every invoice of a template takes from its calendar and its header-text row, read
    // once per run.
    struct CalendarTexts {
        std::optional<std::vector<QDate>> planDays;
        QString name;
    };
    std::map<int, CalendarTexts> calendarTexts_;
    const CalendarTexts& calendarTexts(int calendarNr);
    std::map<int, std::pair<QString, QString>> kopfFussTexts_;
    const std::pair<QString, QString>& kopfFussText(int kfId);
    int firstPosNo_ = 1;
    RecurringRunResult made_;
};
