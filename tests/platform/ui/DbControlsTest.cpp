// Data-aware edit, check box and memo, and the data source they listen to.
#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/controls/DbMemo.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace
{

class DbControlsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fill(3);
        auto* layout = new QVBoxLayout(&window);
        auto* match = new DbEdit(&window);
        match->setObjectName("DBEditMatch");
        match->setDataSource(source.get());
        match->setDataField("K_Match");
        auto* aktiv = new DbCheckBox("Aktiv", &window);
        aktiv->setObjectName("DBCheckAktiv");
        aktiv->setDataSource(source.get());
        aktiv->setDataField("K_Aktiv");
        auto* notiz = new DbMemo(&window);
        notiz->setObjectName("DBMemoNotiz");
        notiz->setDataSource(source.get());
        notiz->setDataField("K_Notiz");
        auto* other = new QLineEdit(&window);
        other->setObjectName("EditOther");
        for (QWidget* w : std::initializer_list<QWidget*>{match, aktiv, notiz, other})
            layout->addWidget(w);
        window.show();
        QApplication::setActiveWindow(&window);
        table->open();
        settle();
    }

    DbEdit* edit() { return window.findChild<DbEdit*>("DBEditMatch"); }
    DbCheckBox* check() { return window.findChild<DbCheckBox*>("DBCheckAktiv"); }
    DbMemo* memo() { return window.findChild<DbMemo*>("DBMemoNotiz"); }
    QLineEdit* other() { return window.findChild<QLineEdit*>("EditOther"); }
    // K_Nr chosen from the rows of `list` by their K_Match.
    std::unique_ptr<DbLookupComboBox> lookupOver(Table& list)
    {
        auto lookup = std::make_unique<DbLookupComboBox>(&window);
        lookup->setDataSource(source.get());
        lookup->setDataField("K_Nr");
        lookup->setListSource(&list, "K_ID", "K_Match");
        return lookup;
    }

    // Focus into a control, the way a click or Tab gives it.
    static void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        settle();
    }

    QString stored(int id, const QString& field)
    {
        Table check(dir.path(), "Kunden.DB");
        check.open();
        return check.locate("K_ID", id) ? check.fieldByName(field)->asString() : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(DbControlsTest, EditFollowsTheCurrentRecord)
{
    EXPECT_EQ(edit()->text(), "M000001");
    EXPECT_EQ(edit()->maxLength(), 10);
    table->next();
    EXPECT_EQ(edit()->text(), "M000002");
    // A write by a rule shows at once.
    table->edit();
    table->fieldByName("K_Match")->setAsString("Regel");
    EXPECT_EQ(edit()->text(), "Regel");
    table->cancel();
    EXPECT_EQ(edit()->text(), "M000002");

    source->setEnabled(false);
    EXPECT_EQ(edit()->text(), "");
    EXPECT_TRUE(edit()->isReadOnly());
    source->setEnabled(true);
    EXPECT_EQ(edit()->text(), "M000002");
    table->close();
    EXPECT_EQ(edit()->text(), "");
}

// A text longer than the edit shows its beginning while the user is in another control.
TEST_F(DbControlsTest, LongTextShowsItsBeginning)
{
    edit()->setFixedWidth(edit()->fontMetrics().horizontalAdvance(QStringLiteral("M00")));
    focus(other());
    for (int i = 0; i < 2; ++i) {
        table->next();
        EXPECT_EQ(edit()->cursorPosition(), 0) << edit()->text().toStdString();
    }
}

// So does the first text an edit shows, which brings the field's length and mask with it.
TEST_F(DbControlsTest, FirstLongTextShowsItsBeginning)
{
    focus(other());
    auto* fresh = new DbEdit(&window);
    fresh->setFixedWidth(fresh->fontMetrics().horizontalAdvance(QStringLiteral("M00")));
    window.layout()->addWidget(fresh);
    fresh->show();
    fresh->setDataSource(source.get());
    fresh->setDataField("K_Match");
    settle();
    EXPECT_EQ(fresh->text(), "M000001");
    EXPECT_EQ(fresh->cursorPosition(), 0);
}

TEST_F(DbControlsTest, EditFollowsOnlyTheSourceItWasSwitchedTo)
{
    Table second(dir.path(), "Kunden.DB");
    auto other = std::make_unique<DataSource>(&second);
    second.open();
    second.last();
    edit()->setDataSource(other.get());
    EXPECT_EQ(edit()->text(), "M000003");
    // The first source no longer reaches the edit.
    table->next();
    EXPECT_EQ(edit()->text(), "M000003");
    second.first();
    EXPECT_EQ(edit()->text(), "M000001");
    // A destroyed source leaves the edit empty and read-only.
    other.reset();
    EXPECT_EQ(edit()->dataSource(), nullptr);
    EXPECT_EQ(edit()->text(), "");
    EXPECT_TRUE(edit()->isReadOnly());
}

TEST_F(DbControlsTest, TypingEditsAndLeavingOrPostWritesTheField)
{
    struct Case {
        const char* name;
        std::function<void()> finish; // after typing
    };
    const Case cases[] = {
        {"leave the control", [this] { focus(other()); }},
        {"enter", [this] { QTest::keyClick(edit(), Qt::Key_Return); }},
        {"post from elsewhere", [] {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        ASSERT_TRUE(table->locate("K_ID", id));
        focus(edit());
        EXPECT_EQ(table->state(), dsBrowse);
        edit()->selectAll();
        QTest::keyClicks(edit(), "Neuer Name mit Ueberlaenge");
        EXPECT_EQ(table->state(), dsEdit);
        EXPECT_EQ(edit()->text(), "Neuer Name"); // cut to the field's size
        c.finish();
        table->post();
        EXPECT_EQ(table->state(), dsBrowse);
        EXPECT_EQ(stored(id, "K_Match"), "Neuer Name");
        EXPECT_EQ(edit()->text(), "Neuer Name");
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(DbControlsTest, EscapeAndCancelDropTheTypedText)
{
    focus(edit());
    edit()->selectAll();
    QTest::keyClicks(edit(), "Weg");
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_EQ(edit()->text(), "M000001");
    // The table stays in edit state: Esc in the control only drops its text.
    EXPECT_EQ(table->state(), dsEdit);
    table->post();
    EXPECT_EQ(stored(1, "K_Match"), "M000001");

    edit()->selectAll();
    QTest::keyClicks(edit(), "Auch weg");
    table->cancel();
    EXPECT_EQ(edit()->text(), "M000001");
    focus(other());
    EXPECT_EQ(table->state(), dsBrowse);
    EXPECT_EQ(stored(1, "K_Match"), "M000001");
}

TEST_F(DbControlsTest, RefusedValueIsReportedAndKeptForCorrection)
{
    table->fieldByName("K_Match")->onValidate = [](Field& f) {
        if (f.asString().startsWith('X'))
            throw EDatabaseError("Suchbegriff ungültig");
    };
    focus(edit());
    edit()->selectAll();
    QTest::keyClicks(edit(), "Xaver");
    focus(other());
    settle();
    EXPECT_EQ(boxes->texts(), QStringList{"Suchbegriff ungültig"});
    EXPECT_EQ(edit()->text(), "Xaver");
    EXPECT_TRUE(edit()->hasFocus());

    // A post with the refused text pending fails the same way and keeps the row in edit state.
    EXPECT_THROW(table->post(), EDatabaseError);
    EXPECT_EQ(table->state(), dsEdit);
    edit()->selectAll();
    QTest::keyClicks(edit(), "Anton");
    table->post();
    EXPECT_EQ(stored(1, "K_Match"), "Anton");
}

TEST_F(DbControlsTest, ReadOnlyTableFieldOrControlRefusesTyping)
{
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"table", [this](bool on) { table->setReadOnly(on); }},
        {"field", [this](bool on) { table->fieldByName("K_Match")->setReadOnly(on); }},
        {"control", [this](bool on) { edit()->setDataReadOnly(on); }},
        {"no auto edit", [this](bool on) { source->setAutoEdit(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool reopen = QString(c.name) == "table";
        if (reopen)
            table->close();
        c.set(true);
        if (reopen)
            table->open();
        // A field's switch shows at the next record change.
        table->first();
        focus(edit());
        QTest::keyClicks(edit(), "abc");
        EXPECT_EQ(table->state(), dsBrowse);
        EXPECT_EQ(edit()->text(), "M000001");
        EXPECT_TRUE(edit()->isReadOnly());
        focus(other());
        if (reopen)
            table->close();
        c.set(false);
        if (reopen)
            table->open();
        table->first();
    }
    EXPECT_FALSE(edit()->isReadOnly());
}

TEST_F(DbControlsTest, CheckBoxShowsAndWritesLogicalAndTextFields)
{
    EXPECT_EQ(check()->checkState(), Qt::Unchecked); // row 1: false
    table->next();
    EXPECT_EQ(check()->checkState(), Qt::Checked);

    check()->click();
    EXPECT_EQ(table->state(), dsEdit);
    EXPECT_FALSE(table->fieldByName("K_Aktiv")->asBoolean());
    EXPECT_EQ(check()->checkState(), Qt::Unchecked);
    table->post();
    EXPECT_EQ(stored(2, "K_Aktiv"), table->fieldByName("K_Aktiv")->asString());
    EXPECT_FALSE(table->fieldByName("K_Aktiv")->asBoolean());

    // A null shows an empty box, never a half-checked one; a click makes it true.
    table->edit();
    table->fieldByName("K_Aktiv")->clear();
    EXPECT_EQ(check()->checkState(), Qt::Unchecked);
    check()->click();
    EXPECT_TRUE(table->fieldByName("K_Aktiv")->asBoolean());
    table->cancel();

    // A one-letter text field ticked by "J".
    check()->setDataField("K_Kz");
    check()->setValueChecked("J;j");
    check()->setValueUnchecked("N");
    EXPECT_EQ(check()->checkState(), Qt::Unchecked);
    check()->click();
    EXPECT_EQ(table->fieldByName("K_Kz")->asString(), "J");
    check()->click();
    EXPECT_EQ(table->fieldByName("K_Kz")->asString(), "N");
    table->fieldByName("K_Kz")->setAsString("j");
    EXPECT_EQ(check()->checkState(), Qt::Checked);
    table->cancel();

    check()->setDataReadOnly(true);
    check()->click();
    EXPECT_EQ(table->state(), dsBrowse);
}

TEST_F(DbControlsTest, MemoEditsAndPostsItsText)
{
    EXPECT_EQ(memo()->toPlainText(), "");
    focus(memo());
    QTest::keyClicks(memo(), "Zeile 1");
    QTest::keyClick(memo(), Qt::Key_Return);
    QTest::keyClicks(memo(), "Zeile 2");
    EXPECT_EQ(table->state(), dsEdit);
    table->post();
    EXPECT_EQ(stored(1, "K_Notiz"), "Zeile 1\nZeile 2");

    QTest::keyClicks(memo(), " weg");
    QTest::keyClick(memo(), Qt::Key_Escape);
    EXPECT_EQ(memo()->toPlainText(), "Zeile 1\nZeile 2");
    table->cancel();
    table->next();
    EXPECT_EQ(memo()->toPlainText(), "");
}

TEST_F(DbControlsTest, DataSourceCallbacksFollowRecordAndState)
{
    QStringList seen;
    source->onDataChange = [&](DataSource&, Field* f) { seen << (f ? f->fieldName() : QStringLiteral("*")); };
    source->onStateChange = [&](DataSource& s) { seen << QStringLiteral("state %1").arg(int(s.state())); };
    table->next();
    EXPECT_TRUE(seen.contains("*"));
    seen.clear();
    table->edit();
    table->fieldByName("K_Nr")->setAsInteger(77);
    table->post();
    EXPECT_TRUE(seen.contains(QStringLiteral("state %1").arg(int(dsEdit))));
    EXPECT_TRUE(seen.contains("K_Nr"));
    EXPECT_EQ(seen.last(), "*");
    EXPECT_TRUE(seen.contains(QStringLiteral("state %1").arg(int(dsBrowse))));

    // Disabled: nothing reaches the handlers and controls show nothing.
    source->setEnabled(false);
    seen.clear();
    table->next();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(source->isActive());
    EXPECT_EQ(source->state(), dsInactive);
}

// A field without a value shows nothing: no half-checked box, no grey key in a look-up.
TEST_F(DbControlsTest, EmptyValuesShowNothing)
{
    Table list(dir.path(), "Kunden.DB");
    list.open();
    const auto combo = lookupOver(list);
    DbLookupComboBox& lookup = *combo;
    struct Case {
        const char* name;
        QVariant key; // null: cleared
        QString shown; // the chosen row's text
        QString placeholder; // the grey text of a key the list does not hold
    };
    const Case cases[] = {
        {"row of the list", 2, "M000002", ""},
        {"no value", QVariant(), "", ""},
        {"key 0: nothing chosen", 0, "", ""},
        {"key the list lacks", 99, "", "99"},
    };
    table->edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key.isNull())
            table->fieldByName("K_Nr")->clear();
        else
            table->fieldByName("K_Nr")->setAsInteger(c.key.toInt());
        EXPECT_EQ(lookup.currentText(), c.shown);
        EXPECT_EQ(lookup.placeholderText(), c.placeholder);
    }
    table->fieldByName("K_Aktiv")->clear();
    EXPECT_EQ(check()->checkState(), Qt::Unchecked);
    table->cancel();
}

// A window closes the list table while it is inactive: the control keeps the texts last read, an
// unknown key stays blank rather than showing as a bare key, and opening the list reads it anew.
TEST_F(DbControlsTest, ClosedListKeepsTheTextsLastRead)
{
    Table list(dir.path(), "Kunden.DB");
    list.open();
    const auto combo = lookupOver(list);
    DbLookupComboBox& lookup = *combo;
    table->edit();
    table->fieldByName("K_Nr")->setAsInteger(2);
    ASSERT_EQ(lookup.currentText(), "M000002");
    list.close();
    EXPECT_EQ(lookup.currentText(), "M000002");
    EXPECT_EQ(lookup.placeholderText(), "");
    table->fieldByName("K_Nr")->setAsInteger(99);
    EXPECT_EQ(lookup.currentText(), "");
    EXPECT_EQ(lookup.placeholderText(), "");
    table->fieldByName("K_Nr")->setAsInteger(3);
    EXPECT_EQ(lookup.currentText(), "M000003");
    list.open();
    EXPECT_EQ(lookup.currentText(), "M000003");
    table->fieldByName("K_Nr")->setAsInteger(99);
    EXPECT_EQ(lookup.placeholderText(), "99");
    table->cancel();
}
