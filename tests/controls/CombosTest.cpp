/*
 * Tests the three list controls: SelOpta, which shows the descriptions of a "key:description;"
 * list and reads keys back, and ComboMes and ComboSem, which show month and weekday names chosen
 * by number. Each test places a control in a ControlWindow and reaches its inner QComboBox through
 * the child name Combo1. It then drives the control by property writes, typed keys and a
 * PropertyBag save and load. The checks cover which item is chosen, when SelClick is raised, how a
 * KeyPress handler can drop or change a typed character, the control's height following its list,
 * and which properties are stored or skipped.
 */
#include "controls/ui/ComboMes.h"
#include "controls/ui/ComboSem.h"
#include "controls/ui/SelOpta.h"

#include "ControlsTestSupport.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QSignalSpy>

#include <optional>

using namespace Qt::StringLiterals;
using lv::controls::MemoryPropertyStore;
using lv::controls::PropertyBag;

namespace {

// The inner QComboBox is found by its object name, Combo1, so every helper here depends on that
// name.
QComboBox* listOf(QWidget* control) { return control->findChild<QComboBox*>(u"Combo1"_s); }

QStringList itemsOf(QWidget* control)
{
    QStringList items;
    for (int i = 0; i < listOf(control)->count(); ++i)
        items.append(listOf(control)->itemText(i));
    return items;
}

// The focus is given with a Tab reason and the events are processed first, so the control's focus
// handling has run before the keys go to the inner list.
void typeInto(QWidget* control, const QString& text)
{
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    lv::test::typeText(listOf(control), text);
}

class KeyCombo : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so each test gets its own shown window holding
    // one SelOpta.
    lv::test::ControlWindow<SelOpta> host;
    SelOpta& combo() { return *host.control; }
};

} // namespace

TEST_F(KeyCombo, WritingTheListShowsTheDescriptionsAndChoosesTheFirst)
{
    // Only text closed by ";" becomes an item, so 03:Faro is left out; with no key written, the
    // first item is chosen.
    combo().setLista(u"01:Lisboa;02:Porto;03:Faro"_s);
    EXPECT_EQ(itemsOf(&combo()), (QStringList{u"Lisboa"_s, u"Porto"_s}));
    EXPECT_EQ(listOf(&combo())->currentText(), u"Lisboa"_s);
    EXPECT_EQ(combo().Chave(), u"01"_s);
    EXPECT_EQ(combo().Lista(), u"01:Lisboa;02:Porto;03:Faro"_s); // kept as written

    // An empty list removes every item, and Chave then reads back empty.
    combo().setLista({});
    EXPECT_EQ(listOf(&combo())->count(), 0);
    EXPECT_EQ(combo().Chave(), QString());
}

TEST_F(KeyCombo, WritingTheKeyChoosesItsFirstEntryOrTheFirstItem)
{
    // A key that is not found chooses the first item and leaves Found false. The key match ignores
    // case, but Chave returns the key as listed, so ab gives AB. A repeated key chooses its first
    // entry, and "1" matches only the key 1, not the start of 10.
    const struct {
        QString lista;
        QString chave;
        QString shown;
        QString chaveRead;
        bool found;
    } cases[] = {
        {u"01:Lisboa;02:Porto;"_s, u"02"_s, u"Porto"_s, u"02"_s, true},
        {u"01:Lisboa;02:Porto;"_s, u"99"_s, u"Lisboa"_s, u"01"_s, false},
        {u"01:Lisboa;AB:Aveiro;"_s, u"ab"_s, u"Aveiro"_s, u"AB"_s, true},
        {u"02:Porto;01:Lisboa;01:Loures;"_s, u"01"_s, u"Lisboa"_s, u"01"_s, true},
        {u"10:Dez;1:Um;"_s, u"1"_s, u"Um"_s, u"1"_s, true},
        {u"Lisboa"_s, u"01"_s, {}, {}, false}, // no entries: nothing to choose
        {{}, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.lista + u" / "_s + c.chave).toStdString());
        // The list is written before the key in each case, because writing the list chooses its
        // first item and would replace the item that the key chose.
        combo().setLista(c.lista);
        combo().setChave(c.chave);
        EXPECT_EQ(listOf(&combo())->currentText(), c.shown);
        EXPECT_EQ(combo().Chave(), c.chaveRead);
        EXPECT_EQ(combo().Found(), c.found);
    }
}

TEST_F(KeyCombo, WritesThatChooseAnItemRaiseSelClickAsTheComboReportsThem)
{
    // Writing a list that has entries raises one SelClick, and a setChave on it raises one more
    // whether or not the key is found; a list without entries raises none.
    const struct {
        const char* what;
        QString lista;
        std::optional<QString> chave;
        int clicks;
    } cases[] = {
        {"a list chooses its first entry", u"01:Lisboa;02:Porto;"_s, std::nullopt, 1},
        {"a key that is found", u"01:Lisboa;02:Porto;"_s, u"02"_s, 2},
        {"a key that is not found chooses the first", u"01:Lisboa;02:Porto;"_s, u"99"_s, 2},
        {"an empty list chooses nothing", QString(), std::nullopt, 0},
        {"nor does a key on it", QString(), u"01"_s, 0},
        {"a list with no entries", u"Lisboa"_s, u"01"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new spy is made for each case, so it counts only that case's signals although the same
        // control is reused.
        QSignalSpy clicks(&combo(), &SelOpta::SelClick);
        combo().setLista(c.lista);
        if (c.chave)
            combo().setChave(*c.chave);
        EXPECT_EQ(clicks.count(), c.clicks);
    }
}

TEST_F(KeyCombo, TypingChoosesAnItemUnlessTheHostDropsTheCharacter)
{
    combo().setLista(u"01:Lisboa;02:Porto;03:Faro;"_s);
    combo().setChave(u"03"_s);
    QSignalSpy clicks(&combo(), &SelOpta::SelClick);

    // Setting KeyAscii to 0 drops the character, so "p" does not move to Porto and no SelClick is
    // raised.
    combo().KeyPress.set([](qint16& KeyAscii) { KeyAscii = 0; });
    typeInto(&combo(), u"p"_s);
    EXPECT_EQ(combo().Chave(), u"03"_s);
    EXPECT_EQ(clicks.count(), 0);

    // A handler can also replace the character: "x" becomes "P", which chooses Porto (key 02) and
    // raises one SelClick.
    combo().KeyPress.set([](qint16& KeyAscii) {
        if (KeyAscii == 'x')
            KeyAscii = 'P';
    });
    typeInto(&combo(), u"x"_s);
    EXPECT_EQ(combo().Chave(), u"02"_s);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(KeyCombo, TheControlIsAlwaysAsHighAsItsList)
{
    // After the resize and one pass of events, the list fills the control's whole width and the
    // control takes the list's height.
    combo().resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(listOf(&combo())->width(), 300);
    EXPECT_EQ(combo().height(), listOf(&combo())->height());
    // A 20-point font makes the list taller, and the control's height is checked to follow it once
    // more.
    QFont big = combo().Fonte();
    big.setPointSize(20);
    combo().setFonte(big);
    EXPECT_EQ(combo().height(), listOf(&combo())->height());
}

TEST_F(KeyCombo, SavedPropertiesLoadTheList)
{
    // The list and the disabled state differ from their defaults, so both are saved; a new SelOpta
    // loaded from the same bag shows the items and chooses the first.
    combo().setLista(u"01:Lisboa;02:Porto;"_s);
    combo().setEnabled(false);
    MemoryPropertyStore store;
    PropertyBag bag(store);
    combo().WriteProperties(bag);

    SelOpta loaded(&host.window);
    loaded.ReadProperties(bag);
    EXPECT_EQ(itemsOf(&loaded), (QStringList{u"Lisboa"_s, u"Porto"_s}));
    EXPECT_EQ(loaded.Chave(), u"01"_s);
    EXPECT_FALSE(loaded.Enabled());

    // A freshly placed control has Lista and Enabled at their defaults, so neither is stored,
    // while Fonte is written anyway.
    MemoryPropertyStore empty;
    PropertyBag defaults(empty);
    SelOpta placed(&host.window);
    placed.WriteProperties(defaults);
    EXPECT_FALSE(empty.contains(u"Lista"_s));
    EXPECT_FALSE(empty.contains(u"Enabled"_s));
    EXPECT_TRUE(empty.contains(u"Fonte"_s));
}

TEST(MonthAndWeekdayCombos, NumbersChooseTheirNamesAndTheTextFollows)
{
    lv::test::ControlWindow<ComboMes> months;
    ComboMes& mes = *months.control;
    // A new ComboMes already holds twelve items, but Mes and DMes stay invalid QVariants until a
    // month is chosen.
    EXPECT_FALSE(mes.Mes().isValid()); // just placed: nothing chosen
    EXPECT_FALSE(mes.DMes().isValid());
    EXPECT_EQ(itemsOf(&mes).size(), 12);

    mes.setMes(12);
    EXPECT_EQ(mes.Mes(), QVariant(qint32(12)));
    EXPECT_EQ(mes.DMes(), QVariant(u"Dezembro"_s));
    // Writing DMes leaves the choice as it was, so the month stays Dezembro.
    mes.setDMes(u"Janeiro"_s);
    EXPECT_EQ(mes.DMes(), QVariant(u"Dezembro"_s));
    // A number given as text chooses its month, while 13 is out of range and falls back to the
    // first item, Janeiro.
    mes.setMes(u"3"_s);
    EXPECT_EQ(mes.DMes(), QVariant(u"Março"_s));
    mes.setMes(13);
    EXPECT_EQ(mes.DMes(), QVariant(u"Janeiro"_s));

    lv::test::ControlWindow<ComboSem> days;
    ComboSem& sem = *days.control;
    EXPECT_FALSE(sem.Dia().isValid());
    // Weekdays count from 1 for Sunday, so 7 is Sábado and the out-of-range 8 falls back to
    // Domingo; each item's data holds its number, one more than its index.
    sem.setDia(7);
    EXPECT_EQ(sem.dsemana(), QVariant(u"Sábado"_s));
    EXPECT_EQ(sem.Dia(), QVariant(qint32(7)));
    sem.setdsemana(u"Domingo"_s);
    EXPECT_EQ(sem.Dia(), QVariant(qint32(7)));
    sem.setDia(8);
    EXPECT_EQ(sem.dsemana(), QVariant(u"Domingo"_s));
    EXPECT_EQ(listOf(&sem)->itemData(2), QVariant(3));
}

TEST(MonthAndWeekdayCombos, TheCurrentMonthIsNotStoredAndLoadsAsTheLaterMonth)
{
    // The clock is set in March and March is the month chosen, so Mes is not stored; a control
    // loaded with the clock in May, and no Mes stored, shows Maio. A chosen Dezembro is stored and
    // loads back.
    lv::clock::ScopedTestClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    lv::test::ControlWindow<ComboMes> host;
    MemoryPropertyStore store;
    PropertyBag bag(store);
    host.control->setMes(3);
    host.control->WriteProperties(bag);
    EXPECT_FALSE(store.contains(u"Mes"_s));
    EXPECT_TRUE(store.contains(u"fonte"_s));

    clock.set(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    ComboMes later(&host.window);
    later.ReadProperties(bag);
    EXPECT_EQ(later.DMes(), QVariant(u"Maio"_s));

    host.control->setMes(12);
    host.control->WriteProperties(bag);
    ComboMes december(&host.window);
    december.ReadProperties(bag);
    EXPECT_EQ(december.DMes(), QVariant(u"Dezembro"_s));
}

TEST(MonthAndWeekdayCombos, EnabledIsLoadedAfterAcessoAndBothNameOneState)
{
    lv::test::ControlWindow<ComboSem> host;
    ComboSem& sem = *host.control;
    MemoryPropertyStore store;
    // Acesso False is read before Enabled True, so Enabled decides the state. The stored ForeCor
    // 0x0000FF shows as red text in the list.
    store.put(u"Acesso"_s, u"False"_s);
    store.put(u"Enabled"_s, u"True"_s);
    store.put(u"ForeCor"_s, QString::number(0x0000FF));
    PropertyBag bag(store);
    sem.ReadProperties(bag);
    EXPECT_TRUE(sem.Enabled());
    EXPECT_EQ(sem.ForeCor(), 0x0000FF);
    EXPECT_EQ(listOf(&sem)->palette().color(QPalette::Text), QColor(Qt::red));

    // Acesso and Enabled share one state: clearing Acesso disables the control and its list, and
    // enabling the control sets Acesso back to true.
    sem.setAcesso(false);
    EXPECT_FALSE(sem.Enabled());
    EXPECT_FALSE(listOf(&sem)->isEnabled());
    sem.setEnabled(true);
    EXPECT_TRUE(sem.Acesso());
}

TEST(MonthAndWeekdayCombos, AHostCanDropATypedCharacter)
{
    lv::test::ControlWindow<ComboMes> host;
    ComboMes& mes = *host.control;
    mes.setMes(1);
    // While the handler drops every key, typing "d" leaves Janeiro; after KeyPress.clear the same
    // "d" moves the list to Dezembro.
    mes.KeyPress.set([](qint16& KeyAscii) { KeyAscii = 0; });
    typeInto(&mes, u"d"_s);
    EXPECT_EQ(mes.DMes(), QVariant(u"Janeiro"_s));
    mes.KeyPress.clear();
    typeInto(&mes, u"d"_s);
    EXPECT_EQ(mes.DMes(), QVariant(u"Dezembro"_s));
}

TEST(MonthAndWeekdayCombos, TheMonthListIsPlacedBoldAndTheControlAsHighAsIt)
{
    lv::test::ControlWindow<ComboMes> host;
    // The month combo is bold from the start, before any property is written.
    EXPECT_TRUE(host.control->Fonte().bold());
    host.control->resize(250, 120);
    EXPECT_EQ(listOf(host.control)->width(), 250);
    EXPECT_EQ(host.control->height(), listOf(host.control)->height());
}
