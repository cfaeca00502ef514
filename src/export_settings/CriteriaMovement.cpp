#include "export_settings/CriteriaMovement.h"

#include "export_settings/CriteriaStore.h"
#include "export_settings/PercentageLimit.h"
#include "toolkit/Decimal.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MainMod.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/TextTools.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace lv::criteria {
namespace {

QString arredondaStatement(const QString& caption)
{
    return u"Insert Into LUMIVART_MovProduto (Patamar,Conteudo,Transaccao) VALUES ('Arredonda','"_s + caption
           + u"','')"_s;
}

// A typed number is read with its blanks, tabs and line feeds skipped.
QString withoutBlanks(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            kept.append(c);
    }
    return kept;
}

QString writtenOut(const Decimal& value)
{
    QString whole = value.whole;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = u"0"_s;
    QString fraction = value.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    if (value.negative && !value.isZero())
        text.prepend(u'-');
    return text;
}

} // namespace

const std::array<TransactionType, 6>& transactionTypes()
{
    static const std::array<TransactionType, 6> types = {{
        {u"1"_s, u"Unidades entregues e facturadas"_s},
        {u"2"_s, u"Unidades facturadas, mas entregues por outra entidade"_s},
        {u"3"_s, u"Unidades entregues mas facturadas por outra entidade"_s},
        {u"4"_s, u"Unidades Devolvidas (Expiração prazos validade, quebras, etc)"_s},
        {u"5"_s, u"Unidades Devolvidas (devoluções comerciais)"_s},
        {u"6"_s, u"Unidades Corrigidas (por erros de operação / digitação)"_s},
    }};
    return types;
}

QString roundingCaption(Rounding rounding)
{
    switch (rounding) {
    case Rounding::Defeito:
        return u"Defeito"_s;
    case Rounding::Excesso:
        return u"Excesso"_s;
    case Rounding::Normal:
        break;
    }
    return u"Normal"_s;
}

std::optional<Rounding> roundingOf(const QString& caption)
{
    for (const Rounding r : {Rounding::Defeito, Rounding::Normal, Rounding::Excesso}) {
        if (caption == roundingCaption(r))
            return r;
    }
    return std::nullopt;
}

QString normalisedHour(const QString& text)
{
    if (text::trimBlanks(text).isEmpty())
        return text;
    return gPelkToolkit().FormataHora(QString(text), true);
}

QString normalisedPercentage(const QString& text)
{
    // Rewritten, a comma meant as the point would become grouping.
    if (!decimal::commasGroupThousands(text))
        return text;
    const QString twoDecimals = gPelkToolkit().Formata_Texto_Valor(QVariant(text), 2, true);
    // A plain number the column holds stays as it is when its two-decimal
    // form would not fit: the value is the same.
    static const QRegularExpression plain(u"^-?[0-9][0-9,]*(\\.[0-9]*)?$"_s);
    const int length = percentage::movementTextLength();
    if (twoDecimals.size() > length && text.size() <= length && plain.match(text).hasMatch())
        return text;
    return twoDecimals;
}

std::optional<QString> percentageRefusal(const QString& text)
{
    if (!decimal::commasGroupThousands(text))
        return u"A percentagem "_s + text + u" não é válida. "_s + decimal::decimalCommaText();
    const int length = percentage::movementTextLength();
    if (text.size() > length)
        return u"A percentagem "_s + text + u" não é válida: indique uma percentagem com até "_s
               + QString::number(length) + u" caracteres."_s;
    return std::nullopt;
}

QString normalisedDecimals(const QString& text)
{
    // Rewritten, a fraction or a comma meant as the point would become
    // another number: the text stays for the save to refuse.
    const std::optional<Decimal> read = decimal::readLeadingWhole(withoutBlanks(text));
    if (!read)
        return text;
    const Decimal& value = *read;
    if (value.negative && !value.isZero())
        return u"0"_s;
    if (decimal::compare(value, Decimal{false, u"4"_s, {}}) > 0)
        return u"4"_s;
    return writtenOut(value);
}

std::optional<QString> decimalsRefusal(const QString& text)
{
    if (decimal::readLeadingWhole(withoutBlanks(text)))
        return std::nullopt;
    return u"As Casas Decimais "_s + text + u" não são válidas. "_s + decimal::wholeNumberText();
}

MovementValues normalised(const MovementValues& values)
{
    MovementValues result = values;
    result.horaIni = normalisedHour(values.horaIni);
    result.horaFim = normalisedHour(values.horaFim);
    result.percentagem = normalisedPercentage(values.percentagem);
    result.casasDec = normalisedDecimals(values.casasDec);
    return result;
}

std::optional<QString> typeWithoutTransaction(const ListViewModel& tipos, int transactionColumn)
{
    for (int row = 0; row < tipos.itemCount(); ++row) {
        if (tipos.isChecked(row) && text::trimBlanks(tipos.text(row, transactionColumn)).isEmpty())
            return tipos.text(row, 0);
    }
    return std::nullopt;
}

bool anyChecked(const ListViewModel& list)
{
    for (int row = 0; row < list.itemCount(); ++row) {
        if (list.isChecked(row))
            return true;
    }
    return false;
}

bool isTimeOfDay(const QString& text)
{
    static const QRegularExpression time(u"^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"_s);
    return time.match(text).hasMatch();
}

std::optional<QString> hourRefusal(const QString& text)
{
    if (text::trimBlanks(text).isEmpty() || isTimeOfDay(text))
        return std::nullopt;
    return u"A hora "_s + text + u" não é válida: indique uma hora entre 00:00:00 e 23:59:59."_s;
}

QList<CriterionRow> valueRows(const MovementValues& values)
{
    QList<CriterionRow> rows;
    if (!text::trimBlanks(values.horaIni).isEmpty())
        rows.append({u"Hora>="_s, values.horaIni, u""_s, {}});
    if (!text::trimBlanks(values.horaFim).isEmpty())
        rows.append({u"Hora<="_s, values.horaFim, u""_s, {}});
    // A negative percentage counts; only one that reads as 0 writes nothing.
    if (!MainMod::TextoParaMoeda(values.percentagem, u","_s, u"."_s).isZero()) {
        const QString caption = roundingCaption(values.arredonda);
        rows.append({u"Percentagem"_s, values.percentagem, u""_s, {}});
        rows.append({u"CasasDec"_s, values.casasDec, u""_s, {}});
        rows.append({u"Arredonda"_s, caption, u""_s, arredondaStatement(caption)});
    }
    return rows;
}

db::DbResult<> loadValues(db::Connection& connection, MovementValues& values)
{
    const CriteriaTable& table = movProdutoTable();
    const struct {
        const char16_t* patamar;
        bool ordered;
        QString* box;
    } boxes[] = {
        {u"Hora>=", true, &values.horaIni},
        {u"Hora<=", true, &values.horaFim},
        {u"Percentagem", false, &values.percentagem},
        {u"CasasDec", false, &values.casasDec},
    };
    for (const auto& b : boxes) {
        const db::DbResult<QList<StoredRow>> read =
            readKind(connection, selectKind(table, QString::fromUtf16(b.patamar), b.ordered));
        if (!read.ok())
            return read.error();
        if (!read->isEmpty())
            *b.box = read->first().conteudo;
    }
    const db::DbResult<QList<StoredRow>> rounding = readKind(connection, selectKind(table, u"Arredonda"_s, false));
    if (!rounding.ok())
        return rounding.error();
    if (!rounding->isEmpty()) {
        if (const std::optional<Rounding> set = roundingOf(rounding->first().conteudo))
            values.arredonda = *set;
    }
    return {};
}

} // namespace lv::criteria
