/*
 * Tests the movement criteria window, whose criteria are rows of LUMIVART_MovProduto read and
 * written through the fixture's store, stored and run. The fixture opens the window on a chosen
 * tab, clicks list rows by code, and types into a box before moving the focus to
 * lvwTiposTransaccoes, so the box's leave handling runs as it does for a user. The tests pair
 * movement types with transaction types, check the refusals that stop a save before its
 * confirmation, and pin how hours, percentages and decimal places are rewritten when left or
 * typed. Stored text the user never typed is saved as it stands, and the last tests check layout.
 */
#include "export_settings/ui/frmFiltrosMovProduto.h"

#include "BoxText.h"
#include "CriteriaWindowTestSupport.h"
#include "toolkit/Decimal.h"
#include "toolkit/ui/ControlArray.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::test::row;

const QString kTable = u"LUMIVART_MovProduto"_s;

class MovementEditor : public lv::test::CriteriaWindows {
protected:
    // The events are processed so that anything queued by the page change runs before the test
    // touches the controls.
    frmFiltrosMovProduto* openOnPage(int page)
    {
        auto* window = open<frmFiltrosMovProduto>();
        control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(page);
        QCoreApplication::processEvents();
        return window;
    }

    // Clicks the centre of column 1 in the row holding the code; a code not in the list fails the
    // test.
    static void clickRow(lv::ListView* view, const QString& code)
    {
        const int r = lv::test::rowOf(view->list(), code);
        ASSERT_GE(r, 0) << code.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(r, 1)).center());
    }

    static QLineEdit* box(const QWidget* window, const QString& name) { return control<QLineEdit>(window, name); }

    // Types into a box and leaves it, as a user does.
    static void typeAndLeave(const QWidget* window, const QString& name, const QString& typed)
    {
        // selectAll makes the typed text replace the box's text instead of adding to it, and
        // moving the focus away makes the box take its form.
        QLineEdit* edit = box(window, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        control<QWidget>(window, u"lvwTiposTransaccoes"_s)->setFocus();
    }
};

TEST_F(MovementEditor, AMovementTypeTakesTheTransactionTypeClickedForIt)
{
    auto* window = openOnPage(1);
    auto* lvwTipos = control<lv::ListView>(window, u"lvwTipos"_s);
    auto* lvwTiposTransaccoes = control<lv::ListView>(window, u"lvwTiposTransaccoes"_s);
    lv::ListViewModel& tipos = lvwTipos->list();
    lv::ListViewModel& transactions = lvwTiposTransaccoes->list();
    // Six transaction types are listed, the text of row 3 pins their order, and no movement type
    // starts checked.
    ASSERT_EQ(transactions.itemCount(), 6);
    EXPECT_EQ(transactions.text(3, 1), u"Unidades Devolvidas (Expiração prazos validade, quebras, etc)"_s);
    EXPECT_EQ(lv::test::checkedCodes(tipos), QStringList{});
    EXPECT_EQ(tipos.itemCount(), 9) << "FC and ST types that add to or take from stock";

    // Clicking a type selects it, and clicking a transaction then writes that transaction's code
    // into column 4 of the selected type.
    clickRow(lvwTipos, u"GD"_s);
    clickRow(lvwTiposTransaccoes, u"5"_s);
    EXPECT_EQ(tipos.text(lv::test::rowOf(tipos, u"GD"_s), 4), u"5"_s);
    EXPECT_FALSE(tipos.isChecked(lv::test::rowOf(tipos, u"GD"_s))) << "the check mark is not touched";

    clickRow(lvwTipos, u"FT"_s);
    clickRow(lvwTiposTransaccoes, u"2"_s);
    EXPECT_EQ(tipos.text(lv::test::rowOf(tipos, u"FT"_s), 4), u"2"_s);
    EXPECT_EQ(tipos.text(lv::test::rowOf(tipos, u"GD"_s), 4), u"5"_s);
    // ES has no transaction, so the selection stays on row 1, where FT's code 2 left it; GD brings
    // it to row 4, the row of code 5.
    clickRow(lvwTipos, u"ES"_s);
    EXPECT_EQ(transactions.selectedRow(), 1) << "a type without transaction leaves the selection";
    clickRow(lvwTipos, u"GD"_s);
    EXPECT_EQ(transactions.selectedRow(), 4);
}

TEST_F(MovementEditor, ChecksBeforeTheConfirmationStopTheSave)
{
    // Each refused case must leave this single stored row unchanged.
    const QList<CriterionRow> before = {row(u"Vendedor"_s, u"01"_s)};
    store(kTable, before);
    // In the first case NC carries a single space and GD an empty text, and the message names GD.
    // In the last case the typed 930 is read as 93:00:00, which lies past 23:59:59. Only the case
    // with no type checked uses the exclamation icon.
    const struct {
        const char* what;
        QList<std::pair<QString, QString>> types;  // checked code, transaction
        QString typedHour;
        QString text;
        lv::MsgIcon icon;
    } cases[] = {
        {"the first checked type without transaction is named",
         {{u"FT"_s, u"1"_s}, {u"NC"_s, u" "_s}, {u"GD"_s, {}}},
         {},
         u"Não definiu o o Tipo de Transacção para o Tipo de Movimento GD."_s,
         lv::MsgIcon::Information},
        {"no type checked", {}, {}, u"Não definiu qualquer Tipo de Movimento!"_s, lv::MsgIcon::Exclamation},
        {"an hour past the end of the day",
         {{u"FT"_s, u"1"_s}},
         u"930"_s,
         u"A hora 93:00:00 não é válida: indique uma hora entre 00:00:00 e 23:59:59."_s,
         lv::MsgIcon::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink is cleared for each case, so exactly that case's one message is counted.
        sink.clear();
        auto* window = openOnPage(1);
        lv::ListViewModel& tipos = list(window, u"lvwTipos"_s);
        for (const auto& [code, transaction] : c.types) {
            tipos.setChecked(lv::test::rowOf(tipos, code), true);
            tipos.setText(lv::test::rowOf(tipos, code), 4, transaction);
        }
        if (!c.typedHour.isEmpty())
            typeAndLeave(window, u"txtHoraFim"_s, c.typedHour);

        // A result of 0 means the save stopped before its confirmation.
        EXPECT_EQ(save(window, 1), 0) << "no confirmation is asked";
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, c.text);
        EXPECT_EQ(sink.last().icon, c.icon);
        EXPECT_EQ(stored(kTable), before);
        if (!c.typedHour.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), box(window, u"txtHoraFim"_s));
        }
        window->parentWidget()->close();
    }
}

TEST_F(MovementEditor, TheSaveRewritesTheBoxItWasTypedInAndNoOther)
{
    store(kTable, {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"CasasDec"_s, u"7"_s), row(u"Percentagem"_s, u"12.5"_s)});
    auto* window = openOnPage(1);
    EXPECT_EQ(box(window, u"txtCasasDec"_s)->text(), u"7"_s) << "stored texts come in as they are";

    // Typed, and saved with the access key while the focus is still in the box.
    QLineEdit* txtHoraIni = box(window, u"txtHoraIni"_s);
    // The focus stays in the box while the access key saves, so the save itself must take the
    // typed 9:5 and rewrite it.
    txtHoraIni->setFocus();
    QTest::keyClicks(txtHoraIni, u"9:5"_s);
    ASSERT_EQ(save(window, 1, SaveBy::AccessKey), 1);

    // The boxes the user never visited keep their stored texts.
    EXPECT_EQ(stored(kTable), (QList<CriterionRow>{row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Hora>="_s, u"09:05:00"_s),
                                                   row(u"Percentagem"_s, u"12.5"_s), row(u"CasasDec"_s, u"7"_s),
                                                   row(u"Arredonda"_s, u"Normal"_s)}));
    // The save writes its rows in its own order, with Percentagem before CasasDec, and adds
    // Arredonda as Normal though none was stored. The typed box then shows the saved 09:05:00.
    EXPECT_EQ(txtHoraIni->text(), u"09:05:00"_s);
    EXPECT_EQ(box(window, u"txtCasasDec"_s)->text(), u"7"_s);
}

TEST_F(MovementEditor, APercentageOfZeroKeepsItsDecimalsAndRoundingOut)
{
    store(kTable, {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Hora<="_s, u"9:5"_s), row(u"Percentagem"_s, u"-5.00"_s),
                   row(u"CasasDec"_s, u"3"_s), row(u"Arredonda"_s, u"Defeito"_s)});
    auto* window = openOnPage(2);
    EXPECT_EQ(box(window, u"txtHoraFim"_s)->text(), u"9:5"_s);
    EXPECT_EQ(box(window, u"txtPercentagem"_s)->text(), u"-5.00"_s);
    EXPECT_EQ(box(window, u"txtCasasDec"_s)->text(), u"3"_s);
    EXPECT_TRUE(control<QRadioButton>(window, u"optArrDefeito"_s)->isChecked());

    // A text that is no number leaves the percentage at 0.00, and -1 decimal places become 0.
    typeAndLeave(window, u"txtPercentagem"_s, u"abc"_s);
    EXPECT_EQ(box(window, u"txtPercentagem"_s)->text(), u"0.00"_s);
    typeAndLeave(window, u"txtCasasDec"_s, u"-1"_s);
    EXPECT_EQ(box(window, u"txtCasasDec"_s)->text(), u"0"_s);
    control<QRadioButton>(window, u"optArrExcesso"_s)->click();
    typeAndLeave(window, u"txtHoraFim"_s, u"   "_s);
    ASSERT_EQ(save(window, 1), 1);
    // With the percentage at zero, the save keeps only the Tipo row, so the cleared hour, the
    // decimals and the Excesso choice all drop out.
    EXPECT_EQ(stored(kTable), (QList<CriterionRow>{row(u"Tipo"_s, u"FT"_s, u"1"_s)}));

    window->parentWidget()->close();
    // Reopened without those rows, the window shows its defaults: an empty hour, 0.00, two
    // decimals and Normal rounding.
    window = openOnPage(2);
    EXPECT_EQ(box(window, u"txtHoraFim"_s)->text(), u""_s);
    EXPECT_EQ(box(window, u"txtPercentagem"_s)->text(), u"0.00"_s);
    EXPECT_EQ(box(window, u"txtCasasDec"_s)->text(), u"2"_s);
    EXPECT_TRUE(control<QRadioButton>(window, u"optArrNormal"_s)->isChecked());
}

// The percentage is stored as its text: every text the column holds is
// taken, shown whole and, untouched, saved as it was.
TEST_F(MovementEditor, StoredPercentagesShowWholeAndSaveUnchanged)
{
    // Eight digits, a value with two decimals, and a ten-character negative with one decimal: each
    // must be shown whole, saved with no message and left in the table as stored.
    for (const QString& percentage : {u"12345678"_s, u"99999.99"_s, u"-1234567.5"_s}) {
        SCOPED_TRACE(percentage.toStdString());
        // The table is emptied for each text, so the store starts from nothing.
        run(u"Delete from LUMIVART_MovProduto"_s);
        store(kTable, {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, percentage), row(u"CasasDec"_s, u"2"_s),
                       row(u"Arredonda"_s, u"Normal"_s)});
        // The expectation reads back what store wrote instead of repeating the literal rows.
        const QList<CriterionRow> before = stored(kTable);
        auto* window = openOnPage(2);
        QLineEdit* txtPercentagem = box(window, u"txtPercentagem"_s);
        EXPECT_EQ(txtPercentagem->text(), percentage);
        EXPECT_TRUE(lv::test::showsWhole(*txtPercentagem, percentage));
        sink.clear();
        ASSERT_EQ(save(window, 1), 1);
        EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
        EXPECT_EQ(stored(kTable), before);
        window->parentWidget()->close();
    }
}

// A box the user did not type in takes its form only when left, never at a
// save, and the save checks only what was typed: stored texts its rules
// would refuse or rewrite are saved as they were.
TEST_F(MovementEditor, StoredValuesTheUserDidNotVisitAreSavedAsTheyWere)
{
    // The first set holds short hours, a four-decimal percentage and a leading-zero 02. The second
    // holds a comma percentage and fractional decimal places. The box rules would rewrite or
    // refuse each of these texts if they were typed.
    const QList<CriterionRow> hoursAndPercentage = {
        row(u"Tipo"_s, u"FT"_s, u"1"_s),     row(u"Hora>="_s, u"8:00"_s),  row(u"Hora<="_s, u"9:5"_s),
        row(u"Percentagem"_s, u"12.3456"_s), row(u"CasasDec"_s, u"02"_s), row(u"Arredonda"_s, u"Normal"_s)};
    const QList<CriterionRow> commaAndFraction = {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, u"7,5"_s),
                                                  row(u"CasasDec"_s, u"3.7"_s), row(u"Arredonda"_s, u"Defeito"_s)};
    // The stored rows are checked on the way in, so a later mismatch can only come from the save.
    const auto reopen = [this](const QList<CriterionRow>& rows, int page) {
        run(u"Delete from LUMIVART_MovProduto"_s);
        store(kTable, rows);
        EXPECT_EQ(stored(kTable), rows);
        sink.clear();
        return openOnPage(page);
    };
    for (const QList<CriterionRow>& rows : {hoursAndPercentage, commaAndFraction}) {
        SCOPED_TRACE(rows.value(1).conteudo.toStdString());
        // Each of the three pages is tried, which shows that a page's visible boxes rewrite none
        // of the stored texts at a save.
        for (int page = 0; page < 3; ++page) {
            auto* window = reopen(rows, page);
            EXPECT_EQ(save(window, 1), 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(stored(kTable), rows);
            closeAfterSave(window);
        }
    }

    // Left by the user, a box takes its form: the hour its seconds, the
    // percentage its two decimals.
    auto* window = reopen(hoursAndPercentage, 1);
    // Entering and leaving without typing is enough: 8:00 becomes 08:00:00 and, on page 2, 12.3456
    // rounds to 12.35.
    QLineEdit* txtHoraIni = box(window, u"txtHoraIni"_s);
    txtHoraIni->setFocus();
    control<QWidget>(window, u"lvwTiposTransaccoes"_s)->setFocus();
    EXPECT_EQ(txtHoraIni->text(), u"08:00:00"_s);
    control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(2);
    QLineEdit* txtPercentagem = box(window, u"txtPercentagem"_s);
    txtPercentagem->setFocus();
    control<QWidget>(window, u"lvwTiposTransaccoes"_s)->setFocus();
    EXPECT_EQ(txtPercentagem->text(), u"12.35"_s);
    ASSERT_EQ(save(window, 1), 1);
    // Only the two boxes that were left change in the table; Hora<= stays 9:5 and CasasDec stays
    // 02.
    EXPECT_EQ(stored(kTable),
              (QList<CriterionRow>{row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Hora>="_s, u"08:00:00"_s),
                                   row(u"Hora<="_s, u"9:5"_s), row(u"Percentagem"_s, u"12.35"_s),
                                   row(u"CasasDec"_s, u"02"_s), row(u"Arredonda"_s, u"Normal"_s)}));
    closeAfterSave(window);

    // Left by the user, a stored text its rules would refuse keeps its form
    // and is saved as it stands: the user did not type it.
    window = reopen(commaAndFraction, 2);
    // Leaving 7,5 does not rewrite it, and the save raises no refusal, since the text was stored
    // and not typed.
    txtPercentagem = box(window, u"txtPercentagem"_s);
    txtPercentagem->setFocus();
    control<QWidget>(window, u"lvwTiposTransaccoes"_s)->setFocus();
    EXPECT_EQ(txtPercentagem->text(), u"7,5"_s);
    EXPECT_EQ(save(window, 1), 1);
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    EXPECT_EQ(stored(kTable), commaAndFraction);
}

// Whichever box the focus rests in at the save, reached with Tab or
// Shift+Tab from a box typed in, its stored text is saved as it stands,
// whether Alt+G is pressed or "&Gravar" clicked; the same text typed there is
// rewritten or refused by the box's rules.
TEST_F(MovementEditor, AStoredTextTheFocusRestsInIsSavedAsItStandsAndATypedOneIsChecked)
{
    // For each box: its criterion row, its page, a text typed into it when the focus starts there,
    // and the form the box gives that text when left.
    const struct {
        const char* name;
        QString patamar;
        int page;
        QString typed;  // when the focus comes from this box
        QString left;   // what the box makes of it
    } boxes[] = {
        {"txtHoraIni", u"Hora>="_s, 1, u"7"_s, u"07:00:00"_s},
        {"txtHoraFim", u"Hora<="_s, 1, u"19"_s, u"19:00:00"_s},
        {"txtPercentagem", u"Percentagem"_s, 2, u"15"_s, u"15.00"_s},
        {"txtCasasDec", u"CasasDec"_s, 2, u"3"_s, u"3"_s},
    };
    const QString hourLimit = u" não é válida: indique uma hora entre 00:00:00 e 23:59:59."_s;
    // Each case stores a text in one box, types into a neighbour and tabs to the first box, then
    // types the stored text itself. retyped is what the save then writes, and refusal is the
    // single message when the save is refused.
    const struct {
        int box;  // in boxes
        QString stored;
        int from;         // the box typed in and left towards it
        QString retyped;  // saved when the stored text is typed again; empty: refused
        QString refusal;
    } cases[] = {
        {0, u"8:00"_s, 1, u"08:00:00"_s, {}},
        {0, u"25:00"_s, 1, {}, u"A hora 25:00:00"_s + hourLimit},
        {1, u"9:5"_s, 0, u"09:05:00"_s, {}},
        {1, u"930"_s, 0, {}, u"A hora 93:00:00"_s + hourLimit},
        {2, u"7,5"_s, 3, {}, u"A percentagem 7,5 não é válida. "_s + lv::decimal::decimalCommaText()},
        {2, u"12.3456"_s, 3, u"12.35"_s, {}},
        {3, u"3.7"_s, 2, {}, u"As Casas Decimais 3.7 não são válidas. "_s + lv::decimal::wholeNumberText()},
        {3, u"02"_s, 2, u"2"_s, {}},
    };
    // The baseline rows that every case starts from before one box's text is replaced.
    const QList<CriterionRow> shown = {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Hora>="_s, u"08:00:00"_s),
                                       row(u"Hora<="_s, u"18:00:00"_s), row(u"Percentagem"_s, u"12.50"_s),
                                       row(u"CasasDec"_s, u"2"_s),        row(u"Arredonda"_s, u"Normal"_s)};
    // Takes the rows by value and returns a copy in which rows with the given patamar carry the
    // new conteudo; if no row has that patamar, the copy comes back unchanged.
    const auto with = [](QList<CriterionRow> rows, const QString& patamar, const QString& conteudo) {
        for (CriterionRow& r : rows) {
            if (r.patamar == patamar)
                r.conteudo = conteudo;
        }
        return rows;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& resting = boxes[c.box];
        const auto& from = boxes[c.from];
        SCOPED_TRACE(QString(QString::fromLatin1(resting.name) + u' ' + c.stored).toStdString());
        run(u"Delete from LUMIVART_MovProduto"_s);
        // before is the baseline with the resting box's stored text. typed adds the neighbour's
        // left form, and it is what the table must hold after each save of the first loop. For
        // case 0 that means Hora>= 8:00 and Hora<= 19:00:00.
        const QList<CriterionRow> before = with(shown, resting.patamar, c.stored);
        store(kTable, before);
        const QList<CriterionRow> typed = with(before, from.patamar, from.left);
        auto* window = openOnPage(resting.page);
        QLineEdit* restingBox = box(window, QString::fromLatin1(resting.name));
        QLineEdit* typedIn = box(window, QString::fromLatin1(from.name));
        EXPECT_EQ(restingBox->text(), c.stored);

        for (const SaveBy by : {SaveBy::AccessKey, SaveBy::Click}) {
            SCOPED_TRACE(by == SaveBy::Click ? "Gravar" : "Alt+G");
            typedIn->setFocus();
            typedIn->selectAll();
            QTest::keyClicks(typedIn, from.typed);
            // Tab goes forward when the neighbour comes before the resting box in boxes, and
            // Shift+Tab is used otherwise; case 0 goes back from txtHoraFim to txtHoraIni, and the
            // ASSERT confirms the focus arrived.
            QTest::keyClick(typedIn, Qt::Key_Tab, c.from < c.box ? Qt::NoModifier : Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), restingBox);
            sink.clear();
            EXPECT_EQ(save(window, 1, by), 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(stored(kTable), typed);
            EXPECT_EQ(restingBox->text(), c.stored);
            // The confirmation left the area inactive.
            area.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        }

        // Typed, the same text is the user's: both ways of saving take it so.
        const SaveBy by = i % 2 == 0 ? SaveBy::Click : SaveBy::AccessKey;
        SCOPED_TRACE(by == SaveBy::Click ? "typed, Gravar" : "typed, Alt+G");
        restingBox->setFocus();
        restingBox->selectAll();
        // Delete empties the selected text, so the clicks that follow leave exactly the stored
        // text in the box.
        QTest::keyClick(restingBox, Qt::Key_Delete);
        QTest::keyClicks(restingBox, c.stored);
        sink.clear();
        // Without a refusal the typed text is rewritten, for example 9:5 to 09:05:00 and 02 to 2.
        // With a refusal the table keeps what the first loop saved, and the focus returns to the
        // box.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(save(window, 1, by), 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(stored(kTable), with(typed, resting.patamar, c.retyped));
        } else {
            EXPECT_EQ(save(window, 1, by), 0) << "refused before the question";
            EXPECT_EQ(sink.texts(), std::vector<QString>{c.refusal});
            EXPECT_EQ(stored(kTable), typed);
            EXPECT_EQ(QApplication::focusWidget(), restingBox);
        }
        closeAfterSave(window);
    }
}

TEST_F(MovementEditor, ATypedPercentageKeepsItsValueAndACommaMeantAsThePointIsRefused)
{
    store(kTable, {row(u"Tipo"_s, u"FT"_s, u"1"_s)});
    // A comma is taken only as a thousands separator. Where it cannot be one, the refusal names
    // the typed text and adds this advice.
    const QString comma = u"A vírgula só separa os milhares (1,234.50): use o ponto para as casas decimais (7.5)."_s;
    // A valid group, as in 7,500 or 1,234.50, is dropped and two decimals are added. 9999999.00
    // fills ten characters, while 12345678 with two decimals would pass that limit, so it stays as
    // typed.
    const struct {
        QString typed;
        QString left;    // the text once the box is left
        QString refusal; // empty when saved
    } cases[] = {
        {u"7,5"_s, u"7,5"_s, u"A percentagem 7,5 não é válida. "_s + comma},
        {u"12,5"_s, u"12,5"_s, u"A percentagem 12,5 não é válida. "_s + comma},
        {u"1,2345"_s, u"1,2345"_s, u"A percentagem 1,2345 não é válida. "_s + comma},
        // A group stands after one to three digits not led by a zero, and
        // never after the point.
        {u"0,500"_s, u"0,500"_s, u"A percentagem 0,500 não é válida. "_s + comma},
        {u"0,125"_s, u"0,125"_s, u"A percentagem 0,125 não é válida. "_s + comma},
        {u"00,250"_s, u"00,250"_s, u"A percentagem 00,250 não é válida. "_s + comma},
        {u",500"_s, u",500"_s, u"A percentagem ,500 não é válida. "_s + comma},
        {u"-,250"_s, u"-,250"_s, u"A percentagem -,250 não é válida. "_s + comma},
        {u"1234,567"_s, u"1234,567"_s, u"A percentagem 1234,567 não é válida. "_s + comma},
        {u"1.5,000"_s, u"1.5,000"_s, u"A percentagem 1.5,000 não é válida. "_s + comma},
        {u"7,500"_s, u"7500.00"_s, QString()},
        {u"12.5"_s, u"12.50"_s, QString()},
        {u"1,234.50"_s, u"1234.50"_s, QString()},
        {u"9999999"_s, u"9999999.00"_s, QString()},
        // Two decimals would not fit the column: the same value stays as typed.
        {u"12345678"_s, u"12345678"_s, QString()},
        {u"-1234567"_s, u"-1234567"_s, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto* window = openOnPage(2);
        typeAndLeave(window, u"txtPercentagem"_s, c.typed);
        QLineEdit* txtPercentagem = box(window, u"txtPercentagem"_s);
        EXPECT_EQ(txtPercentagem->text(), c.left);
        const QList<CriterionRow> before = stored(kTable);
        sink.clear();
        if (c.refusal.isEmpty()) {
            ASSERT_EQ(save(window, 1), 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            // contains is used because the saved table holds more rows than the percentage.
            EXPECT_TRUE(stored(kTable).contains(row(u"Percentagem"_s, c.left)));
        } else {
            EXPECT_EQ(save(window, 1), 0) << "refused before the question";
            EXPECT_EQ(sink.texts(), std::vector<QString>{c.refusal});
            EXPECT_EQ(QApplication::focusWidget(), txtPercentagem);
            EXPECT_EQ(stored(kTable), before);
        }
        closeAfterSave(window);
    }
}

TEST_F(MovementEditor, EveryBoxShowsItsLongestTextWhole)
{
    store(kTable, {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, u"1234.50"_s)});
    auto* window = openOnPage(2);
    QLineEdit* txtPercentagem = box(window, u"txtPercentagem"_s);
    EXPECT_EQ(txtPercentagem->text(), u"1234.50"_s);
    EXPECT_TRUE(lv::test::showsWhole(*txtPercentagem, u"1234.50"_s));

    // Eight characters each (the percentage all ten of its column): the
    // widest are digits.
    EXPECT_TRUE(lv::test::showsWhole(*txtPercentagem, u"0000000000"_s));
    // Digits are taken as the widest characters, so eight zeros and a full hour bound the width
    // each box needs.
    for (const char* name : {"txtPercentagem", "txtCasasDec", "txtHoraIni", "txtHoraFim"}) {
        SCOPED_TRACE(name);
        QLineEdit* edit = box(window, QString::fromLatin1(name));
        EXPECT_TRUE(lv::test::showsWhole(*edit, u"00000000"_s));
        EXPECT_TRUE(lv::test::showsWhole(*edit, u"23:59:59"_s));
    }
}

TEST_F(MovementEditor, CaptionsKeepOneLineAndClearOfTheirFields)
{
    auto* window = openOnPage(2);
    const struct {
        const char* field;
        int captionIndex;
    } rows[] = {{"txtPercentagem", 1}, {"txtCasasDec", 6}, {"optArrDefeito", 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        const QWidget* field = control<QWidget>(window, QString::fromLatin1(r.field));
        const QLabel* caption = nullptr;
        // The captions form the ListaTrans control array. The loop keeps the label whose array
        // index matches, and the ASSERT fails when no label matches.
        for (const QLabel* label : window->findChildren<QLabel*>(u"ListaTrans"_s)) {
            if (lv::ui::arrayIndex(*label) == r.captionIndex)
                caption = label;
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->wordWrap());
        // The text must fit the label on one line, and the label must end left of its field, so
        // the two never overlap.
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width());
        EXPECT_LT(caption->geometry().right(), field->geometry().left());
    }
}

} // namespace
