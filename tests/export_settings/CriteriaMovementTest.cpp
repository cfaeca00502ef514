#include "export_settings/CriteriaMovement.h"

#include "CriteriaTestSupport.h"
#include "pelk/Pelk.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::criteria::MovementValues;
using lv::criteria::Rounding;
using lv::test::row;

TEST(MovementBoxes, RewriteWhatWasTypedAsTheyLoseTheFocus)
{
    const struct {
        QString (*rule)(const QString&);
        QString typed;
        QString shown;
    } cases[] = {
        {lv::criteria::normalisedHour, u"9:5"_s, u"09:05:00"_s},
        {lv::criteria::normalisedHour, u" 0930 "_s, u"09:30:00"_s},
        // No range check here: the save refuses it.
        {lv::criteria::normalisedHour, u"930"_s, u"93:00:00"_s},
        {lv::criteria::normalisedHour, u"   "_s, u"   "_s},
        {lv::criteria::normalisedPercentage, u"12.5"_s, u"12.50"_s},
        {lv::criteria::normalisedPercentage, u"-5"_s, u"-5.00"_s},
        {lv::criteria::normalisedPercentage, u"abc"_s, u"0.00"_s},
        {lv::criteria::normalisedPercentage, u""_s, u"0.00"_s},
        {lv::criteria::normalisedDecimals, u"7"_s, u"4"_s},
        {lv::criteria::normalisedDecimals, u"-1"_s, u"0"_s},
        {lv::criteria::normalisedDecimals, u"abc"_s, u"0"_s},
        {lv::criteria::normalisedDecimals, u"3abc"_s, u"3"_s},
        {lv::criteria::normalisedDecimals, u" 0 3"_s, u"3"_s},
        // A fraction stays for the save to refuse; a comma groups thousands.
        {lv::criteria::normalisedDecimals, u"2.50"_s, u"2.50"_s},
        {lv::criteria::normalisedDecimals, u"2,5"_s, u"2,5"_s},
        {lv::criteria::normalisedDecimals, u"2.00"_s, u"2"_s},
        {lv::criteria::normalisedDecimals, u"1,000"_s, u"4"_s},
        {lv::criteria::normalisedDecimals, u""_s, u"0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(c.rule(c.typed), c.shown);
    }
}

TEST(MovementBoxes, OnlyATimeOfDayIsAnHour)
{
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {u"00:00:00"_s, true},  {u"23:59:59"_s, true},  {u"24:00:00"_s, false}, {u"93:00:00"_s, false},
        {u"12:60:00"_s, false}, {u"12:00:60"_s, false}, {u"ab:cd:ef"_s, false}, {u"9:05:00"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(lv::criteria::isTimeOfDay(c.text), c.valid);
    }
}

TEST(MovementRows, APercentageThatReadsAsZeroWritesNoneOfItsThreeRows)
{
    const auto arredonda = [](const QString& caption) {
        return CriterionRow{u"Arredonda"_s, caption, u""_s,
                            u"Insert Into LUMIVART_MovProduto (Patamar,Conteudo,Transaccao) VALUES ('Arredonda','"_s
                                + caption + u"','')"_s};
    };
    const struct {
        const char* what;
        MovementValues values;
        QList<CriterionRow> rows;
    } cases[] = {
        {"design state", {}, {}},
        {"zero with other decimals and rounding", {{}, {}, u"0.00"_s, u"3"_s, Rounding::Excesso}, {}},
        {"blank", {{}, {}, u"  "_s, u"3"_s, Rounding::Excesso}, {}},
        {"no number", {{}, {}, u"abc"_s, u"3"_s, Rounding::Excesso}, {}},
        {"negative counts",
         {{}, {}, u"-5.00"_s, u"1"_s, Rounding::Defeito},
         {row(u"Percentagem"_s, u"-5.00"_s), row(u"CasasDec"_s, u"1"_s), arredonda(u"Defeito"_s)}},
        {"hours as the boxes hold them",
         {u"08:00:00"_s, u" "_s, u"12.50"_s, u"2"_s, Rounding::Normal},
         {row(u"Hora>="_s, u"08:00:00"_s), row(u"Percentagem"_s, u"12.50"_s), row(u"CasasDec"_s, u"2"_s),
          arredonda(u"Normal"_s)}},
        {"the end hour alone",
         {{}, u"18:30:00"_s, u"0"_s, u"2"_s, Rounding::Excesso},
         {row(u"Hora<="_s, u"18:30:00"_s)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lv::criteria::valueRows(c.values), c.rows);
    }
    EXPECT_EQ(lv::criteria::valueRows({{}, {}, u"1"_s, u"0"_s, Rounding::Excesso}).last(), arredonda(u"Excesso"_s));
}

TEST(MovementRows, TheFirstCheckedTypeWithoutTransactionIsNamed)
{
    lv::ListViewModel tipos;
    for (int c = 0; c < 5; ++c)
        tipos.addColumnHeader({{}, u"C%1"_s.arg(c), 700, lv::ListColumnAlignment::Left, {}});
    const QString rows[][5] = {{u"ES"_s, {}, {}, {}, {}},        {u"FT"_s, {}, {}, {}, u"1"_s},
                               {u"GD"_s, {}, {}, {}, u"  "_s}, {u"NC"_s, {}, {}, {}, {}}};
    for (const auto& texts : rows)
        tipos.addItem(texts);
    EXPECT_FALSE(lv::criteria::anyChecked(tipos));
    EXPECT_EQ(lv::criteria::typeWithoutTransaction(tipos, 4), std::nullopt) << "unchecked types are not asked";

    tipos.setChecked(1, true);
    EXPECT_TRUE(lv::criteria::anyChecked(tipos));
    EXPECT_EQ(lv::criteria::typeWithoutTransaction(tipos, 4), std::nullopt);
    tipos.setChecked(3, true);
    tipos.setChecked(2, true);
    EXPECT_EQ(lv::criteria::typeWithoutTransaction(tipos, 4), u"GD"_s) << "blanks are no transaction type";
}

class MovementValuesLoad : public lv::test::CriteriaSession {
protected:
    lv::db::DbResult<> load(MovementValues& values)
    {
        lv::db::Connection connection;
        lv::db::Connection* own = &connection;
        EXPECT_TRUE(gPelk().Abre_Connexao_Local(own, 120, 60, false, false));
        return lv::criteria::loadValues(connection, values);
    }
};

TEST_F(MovementValuesLoad, EachKindTakesItsFirstRowAsStored)
{
    store(u"LUMIVART_MovProduto"_s,
          {row(u"Hora>="_s, u"9:5"_s), row(u"Hora>="_s, u"07:00:00"_s), {u"Hora<="_s, QString(), u""_s, {}},
           row(u"Percentagem"_s, u"-5.00"_s), row(u"CasasDec"_s, u"7"_s), row(u"Arredonda"_s, u"Excesso"_s),
           row(u"Arredonda"_s, u"Defeito"_s)});
    MovementValues values;
    values.horaFim = u"preset"_s;
    ASSERT_TRUE(load(values).ok());
    // Ordered by Conteudo: "07:00:00" comes before "9:5". No box rule on the way in; Null reads as "".
    EXPECT_EQ(values, (MovementValues{u"07:00:00"_s, u""_s, u"-5.00"_s, u"7"_s, Rounding::Excesso}));
}

TEST_F(MovementValuesLoad, KindsWithoutRowsOrUnknownRoundingKeepTheDesignState)
{
    store(u"LUMIVART_MovProduto"_s, {row(u"Arredonda"_s, u"normal"_s), row(u"Vendedor"_s, u"01"_s)});
    MovementValues values;
    values.arredonda = Rounding::Normal;
    ASSERT_TRUE(load(values).ok());
    EXPECT_EQ(values, MovementValues{});

    values.arredonda = Rounding::Defeito;
    ASSERT_TRUE(load(values).ok());
    EXPECT_EQ(values.arredonda, Rounding::Defeito) << "a caption that matches no option changes nothing";
}

} // namespace
