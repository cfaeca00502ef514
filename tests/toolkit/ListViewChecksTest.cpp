/*
 * Tests two PelkToolkit list view helpers. LVW_LISTA_Inverte_Check shows the list popup through
 * the handler set by setListPopupHandler, then inverts, sets or clears every row's check according
 * to the global flag the chosen item raised. lvw_Gerar_SQL_str turns the checked rows' keys into a
 * slash-joined list, or into an SQL condition whose keys are appended to the caller's list of
 * values. ScopedPopupChoice plays the menu, and fillCodes builds the rows.
 */
#include "toolkit/ListViewModel.h"
#include "toolkit/ListViewPopup.h"
#include "toolkit/PelkToolkit.h"

#include "ListViewTestSupport.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using lv::test::checksOf;

// Stands in for the main window's menu: the "user" picks an item, whose
// handler sets its flag, as the real menu's items do.
class ScopedPopupChoice {
public:
    // setListPopupHandler hands back the handler it replaces, which is kept so the destructor can
    // restore it. The handler records each showing and the flags at that moment before choose sets
    // one; with no choose it acts as a dismissed menu.
    explicit ScopedPopupChoice(std::function<void()> choose)
        : m_previous(lv::setListPopupHandler([this, choose](const lv::ListViewModel&, bool atMouse) {
              ++m_shown;
              m_atMouse = atMouse;
              m_flagsWhenShown = {gblnInverte_Select, gblnInverte_Select_Liga, gblnInverte_Select_Desliga};
              if (choose)
                  choose();
          }))
    {
    }
    ~ScopedPopupChoice() { lv::setListPopupHandler(m_previous); }

    int m_shown = 0;
    // Records the handler's atMouse argument, which the cases calling with default arguments
    // expect to be true.
    bool m_atMouse = false;
    std::vector<bool> m_flagsWhenShown;

private:
    lv::ListPopupHandler m_previous;
};

void fillCodes(lv::ListViewModel& list, const QStringList& codes, const std::vector<int>& checked)
{
    list.clearItems();
    // Headers are added only while the list has none, so a list reused across cases is not given
    // them twice.
    if (list.columnHeaderCount() == 0) {
        list.addColumnHeader({{}, u"Código"_s, 700, lv::ListColumnAlignment::Left, {}});
        list.addColumnHeader({{}, u"Descrição"_s, 2000, lv::ListColumnAlignment::Left, {}});
    }
    for (const QString& code : codes) {
        const QString texts[] = {code, u"Descrição de "_s + code};
        list.addItem(texts);
    }
    for (int row : checked)
        list.setChecked(row, true);
}

TEST(CheckPopup, InvertsChecksOrClearsEveryRowWithoutACheckEvent)
{
    const struct {
        const char* name;
        std::function<void()> choose;
        bool result;
        std::vector<bool> checks;
    } cases[] = {
        {"Inverte Selecção", [] { gblnInverte_Select = true; }, true, {false, true, false}},
        {"Ligar Todos", [] { gblnInverte_Select_Liga = true; }, true, {true, true, true}},
        {"Desligar Todos", [] { gblnInverte_Select_Desliga = true; }, true, {false, false, false}},
        {"dismissed", {}, false, {true, false, true}},
    };
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    list.setCheckboxes(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillCodes(list, {u"01"_s, u"02"_s, u"03"_s}, {0, 2});
        QSignalSpy checkEvents(&list, &lv::ListViewModel::ItemCheck);
        QSignalSpy repaints(&list, &lv::ListViewModel::dataChanged);
        // Left over from elsewhere: cleared before the menu shows.
        gblnInverte_Select = gblnInverte_Select_Liga = gblnInverte_Select_Desliga = true;

        ScopedPopupChoice popup(c.choose);
        // All three flags were set just above, so m_flagsWhenShown reading all false proves the
        // call clears them before showing the popup; the last check below proves they are clear
        // again afterwards.
        EXPECT_EQ(pelk.LVW_LISTA_Inverte_Check(list), c.result);

        EXPECT_EQ(popup.m_shown, 1);
        EXPECT_TRUE(popup.m_atMouse);
        EXPECT_EQ(popup.m_flagsWhenShown, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(checksOf(list), c.checks);
        // Marks change without an ItemCheck signal for each row, yet dataChanged fires whenever an
        // item was picked.
        EXPECT_TRUE(checkEvents.isEmpty());
        EXPECT_EQ(repaints.isEmpty(), !c.result) << "views repaint the marks";
        EXPECT_FALSE(gblnInverte_Select || gblnInverte_Select_Liga || gblnInverte_Select_Desliga);
    }
}

TEST(CheckPopup, WithoutAMenuNothingChanges)
{
    const lv::ListPopupHandler previous = lv::setListPopupHandler({});
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    fillCodes(list, {u"01"_s, u"02"_s}, {1});
    // With no handler installed there is no choice, so the call returns false and the checks stay
    // as they were.
    EXPECT_FALSE(pelk.LVW_LISTA_Inverte_Check(list, false));
    EXPECT_EQ(checksOf(list), (std::vector<bool>{false, true}));
    lv::setListPopupHandler(previous);
}

// Rows were once counted in 16 bits; longer lists are changed whole.
TEST(CheckPopup, ListsPastThe16BitRowCountChangeWhole)
{
    // 40000 rows run past 32767, the largest signed 16-bit number, and the checked last row shows
    // whether the change reaches the end.
    constexpr int rows = 40000;
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    list.addColumnHeader({{}, u"Código"_s, 700, lv::ListColumnAlignment::Left, {}});
    {
        // The braces end the batch before any row is checked.
        lv::ListViewModel::AppendBatch batch(list);
        for (int i = 0; i < rows; ++i)
            list.addItem(QString::number(i));
    }
    list.setChecked(rows - 1, true);

    const auto countChecked = [&] {
        int n = 0;
        for (int i = 0; i < list.itemCount(); ++i)
            n += list.isChecked(i) ? 1 : 0;
        return n;
    };
    {
        ScopedPopupChoice popup([] { gblnInverte_Select = true; });
        EXPECT_TRUE(pelk.LVW_LISTA_Inverte_Check(list));
    }
    EXPECT_EQ(countChecked(), rows - 1);
    EXPECT_FALSE(list.isChecked(rows - 1));
    {
        ScopedPopupChoice popup([] { gblnInverte_Select_Liga = true; });
        EXPECT_TRUE(pelk.LVW_LISTA_Inverte_Check(list));
    }
    EXPECT_EQ(countChecked(), rows);
    {
        ScopedPopupChoice popup([] { gblnInverte_Select_Desliga = true; });
        EXPECT_TRUE(pelk.LVW_LISTA_Inverte_Check(list));
    }
    EXPECT_EQ(countChecked(), 0);
}

TEST(CheckedKeys, ListFormJoinsTheCheckedKeysWithSlashes)
{
    const struct {
        QStringList codes;
        std::vector<int> checked;
        qint16 column;
        QString expected;
    } cases[] = {
        {{u"01"_s, u"02"_s, u"03"_s, u"05"_s}, {0, 1, 3}, 0, u"01/02/05"_s},
        {{u"01"_s, u"02"_s}, {}, 0, QString()},
        {{u"01"_s, u"02"_s}, {1}, 1, u"Descrição de 02"_s},
        // A blank first key is replaced by the next one.
        {{u" "_s, u"07"_s, u""_s, u"09"_s}, {0, 1, 2, 3}, 0, u"07//09"_s},
    };
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        fillCodes(list, c.codes, c.checked);
        QVariantList values{u"untouched"_s};
        // The true argument asks for the list form, which leaves values untouched; no checked row
        // gives a null string. In the blank-key case the empty third key keeps its place, hence
        // two slashes in a row.
        EXPECT_EQ(pelk.lvw_Gerar_SQL_str(list, u"Codigo"_s, values, {}, true, c.column), c.expected);
        EXPECT_EQ(values, QVariantList{u"untouched"_s});
    }
}

TEST(CheckedKeys, ConditionFormBindsEveryKeyAsAParameter)
{
    const struct {
        std::vector<int> checked;
        QString quote;
        QString condition;
        QVariantList values;
    } cases[] = {
        {{}, {}, QString(), {u"own"_s}},
        {{1}, {}, u" And (Produtos.Grupo=?) "_s, {u"own"_s, u"MSRM"_s}},
        {{0, 2}, {}, u" And (Produtos.Grupo=? or Produtos.Grupo=?) "_s, {u"own"_s, u"DERM"_s, u"O'Neil"_s}},
        {{0}, u"%"_s, u" And (Produtos.Grupo=?) "_s, {u"own"_s, u"%DERM%"_s}},
    };
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        fillCodes(list, {u"DERM"_s, u"MSRM"_s, u"O'Neil"_s}, c.checked);
        QVariantList values{u"own"_s};
        // Each checked key becomes one placeholder joined by "or", and its value is appended after
        // the values already there, so a key's apostrophe never enters the statement text. A quote
        // argument wraps each bound value on both sides, as "%DERM%" shows.
        EXPECT_EQ(pelk.lvw_Gerar_SQL_str(list, u"Produtos.Grupo"_s, values, c.quote), c.condition);
        EXPECT_EQ(values, c.values);
    }
}

TEST(CheckedKeys, RefusesAStatementPast2000Parameters)
{
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
    fillCodes(list, {u"A"_s, u"B"_s}, {0, 1});

    QVariantList values(1998, u"x"_s);
    EXPECT_FALSE(pelk.lvw_Gerar_SQL_str(list, u"Grupo"_s, values).isEmpty());
    // 1998 values plus two keys reach exactly 2000, which is allowed.
    EXPECT_EQ(values.size(), 2000);

    values.removeLast();  // 1999 + 2
    try {
        pelk.lvw_Gerar_SQL_str(list, u"Grupo"_s, values);
        FAIL() << "no error raised";
    } catch (const lv::RaisedError& e) {
        EXPECT_TRUE(e.description().contains(u"2000"_s)) << e.description().toStdString();
    }
    // The limit is checked before appending, so the failed call leaves the list as it was.
    EXPECT_EQ(values.size(), 1999) << "nothing is appended";
}

class CheckedKeysOnFixture : public lv::test::OnFixtureCompany {};

// Conditions of one statement share one list of values, and a key with an
// apostrophe matches exactly its own row.
TEST_F(CheckedKeysOnFixture, ConditionsSelectTheCheckedRows)
{
    ASSERT_TRUE(gConnLocal().execute(u"create table Marcas (Codigo varchar(10), Grupo varchar(10))"_s));
    for (const auto& [code, group] : {std::pair{u"1"_s, u"O'Neil"_s}, std::pair{u"2"_s, u"ONeil"_s},
                                      std::pair{u"3"_s, u"O'Neil"_s}, std::pair{u"4"_s, u"Outro"_s}})
        ASSERT_TRUE(gConnLocal().execute(u"insert into Marcas values (?,?)"_s, {code, group}));

    lv::PelkToolkit pelk;
    lv::ListViewModel groups;
    fillCodes(groups, {u"O'Neil"_s, u"ONeil"_s, u"Outro"_s}, {0});
    lv::ListViewModel codes;
    fillCodes(codes, {u"1"_s, u"2"_s, u"4"_s}, {0, 1, 2});

    QVariantList values;
    const QString sql = u"Select Codigo from Marcas where Codigo<>?"_s;
    values.append(u"9"_s);
    QString where = pelk.lvw_Gerar_SQL_str(groups, u"Grupo"_s, values);
    where += pelk.lvw_Gerar_SQL_str(codes, u"Codigo"_s, values);
    // Values follow placeholder order: the statement's own 9, then the group key, then the three
    // codes.
    ASSERT_EQ(values, (QVariantList{u"9"_s, u"O'Neil"_s, u"1"_s, u"2"_s, u"4"_s}));

    QStringList found;
    for (lv::db::Recordset rs = gConnLocal().select(sql + where + u" order by Codigo"_s, values); !rs.eof(); rs.moveNext())
        found.append(rs.text(u"Codigo"_s));
    // Rows 1 and 3 are in the checked group, and only 1 is among the checked codes; row 2, whose
    // group lacks the apostrophe, stays out.
    EXPECT_EQ(found, QStringList{u"1"_s});
}

} // namespace
