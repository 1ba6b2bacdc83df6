// The box that names what a window held unstored: each value by its label, after the window's
// name, with the verb in the number of the values named.
#include "EngineFixture.h"
#include "platform/db/locks/LostSessionEdits.h"
#include "platform/db/values/Field.h"

namespace
{

using LostSessionEditsTextTest = EngineTest;

TEST_F(LostSessionEditsTextTest, NamesEachValueWithTheVerbInItsNumber)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    const auto label = [](const Field* f) {
        return f->fieldName() == QLatin1String("K_Match") ? QStringLiteral("Suchbegriff")
            : f->fieldName() == QLatin1String("K_Nr")     ? QStringLiteral("Kd-Nr.")
                                                          : QString(); // not shown in the window
    };
    const struct {
        const char* name;
        QStringList entered; // fields the worker typed into, in field order
        QStringList typed; // texts a control holds that its field did not take
        const char* document;
        const char* text;
    } cases[] = {
        {"one value", {"K_Match"}, {}, "Kunden", "Kunden: Suchbegriff „Test lost“ wurde nicht gespeichert."},
        {"two values", {"K_Nr", "K_Match"}, {}, "Kunden",
            "Kunden: Kd-Nr. „777“, Suchbegriff „Test lost“ wurden nicht gespeichert."},
        {"a value and a typed text", {"K_Match"}, {"Name 1 „Anton“"}, "Kunden",
            "Kunden: Suchbegriff „Test lost“, Name 1 „Anton“ wurden nicht gespeichert."},
        {"a typed text alone", {}, {"Name 1 „Anton“"}, "", "Name 1 „Anton“ wurde nicht gespeichert."},
        {"a value the window does not show", {"K_Match", "K_Ort"}, {}, "Kunden",
            "Kunden: Suchbegriff „Test lost“ wurde nicht gespeichert."},
        {"nothing", {"K_Ort"}, {}, "Kunden", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.append();
        for (const QString& name : c.entered) {
            Field* f = t.fieldByName(name);
            f->setAsString(
                name == QLatin1String("K_Nr") ? QStringLiteral("777") : QStringLiteral("Test lost"));
            t.noteEntered(f);
        }
        EXPECT_EQ(
            LostSessionEditsText(QString::fromUtf8(c.document), {&t}, c.typed, label).toStdString(), c.text);
        t.cancel();
    }
}

} // namespace
