/*
 * Fills ParametrosGeraisValues from three ERP tables through reads driven by tables of columns.
 * Each Column array pairs a field name with a pointer to member or a NomesCaracteristicas index.
 * readColumn visits that variant to convert and store the value, and readFirstRow applies one
 * array to the first row of a select. readErpParameters reads paramgeral, then utilconfgeral for
 * the user, then armazens for the armazem just read, so the third query depends on the second. A
 * missing column, a Null value or a number that does not convert leaves the member as it was.
 */
#include "session/ParameterReader.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ValueConversions.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace lv::session {
namespace {

using P = ParametrosGeraisValues;

// A whole number, money, text or 0/1 (bool) field, or an entry of
// NomesCaracteristicas (int).
using Field = std::variant<qint16 P::*, qint32 P::*, Money P::*, QString P::*, bool P::*, int>;

// trimmed matters only for QString fields; the visitor ignores it for every other kind.
struct Column {
    const char16_t* name;
    Field field;
    bool trimmed = false;  // text fields: blanks around removed
};

// Merges the lambdas into one visitor for std::visit; the deduction guide below lets it be built
// from the lambdas without naming their types.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The columns of paramgeral, in the order they are read.
const Column kParamGeral[] = {
    {u"ActualizaUPC", &P::ActualizaUPC},
    {u"taxajuromora", &P::taxajuromora},
    {u"impostoselo", &P::impostoselo},
    {u"tipojuromora", &P::tipojuromora},
    {u"registosvisualizar", &P::registosvisualizar},
    {u"tipoavencas", &P::tipoavencas},
    {u"txivaavencas", &P::txivaavencas},
    {u"LimiteRecapitulativos", &P::LimiteRecapitulativos},
    {u"casadec", &P::glngCasaDec},
    {u"casadecpreco", &P::glngCasaDecPreco},
    {u"casadecquant", &P::glngCasaDecQuant},
    {u"cambiodef", &P::gstrCambioDef},
    {u"cambioeuro", &P::gstrCambioEuro},
    {u"zerarclientes", &P::gintZerarClientes},
    {u"zerarfornece", &P::gintZerarFornece},
    {u"zerarproduto", &P::gintZerarProduto},
    {u"ControlaProdutoFornecedor", &P::ControlaProdutoFornecedor},
    {u"cliarrevalor", &P::cliarrevalor},
    {u"cliarreiva", &P::cliarreiva},
    {u"cliarredesc", &P::cliarredesc},
    {u"cliarremerlin", &P::cliarremerlin},
    {u"cliarredesclin", &P::cliarredesclin},
    {u"cliarreivalin", &P::cliarreivalin},
    {u"cliarremergeral", &P::cliarremergeral},
    {u"cliarredescgeral", &P::cliarredescgeral},
    {u"cliarreivageral", &P::cliarreivageral},
    {u"cliarretotalgeral", &P::cliarretotalgeral},
    {u"clidecvalor", &P::clidecvalor},
    {u"clideciva", &P::clideciva},
    {u"clidecdesc", &P::clidecdesc},
    {u"clidecmerlin", &P::clidecmerlin},
    {u"clidecdesclin", &P::clidecdesclin},
    {u"clidecivalin", &P::clidecivalin},
    {u"clidecmergeral", &P::clidecmergeral},
    {u"clidecdescgeral", &P::clidecdescgeral},
    {u"clidecivageral", &P::clidecivageral},
    {u"clidectotalgeral", &P::clidectotalgeral},
    {u"forarrevalor", &P::forarrevalor},
    {u"forarreiva", &P::forarreiva},
    {u"forarredesc", &P::forarredesc},
    {u"forarremerlin", &P::forarremerlin},
    {u"forarredesclin", &P::forarredesclin},
    {u"forarreivalin", &P::forarreivalin},
    {u"forarremergeral", &P::forarremergeral},
    {u"forarredescgeral", &P::forarredescgeral},
    {u"forarreivageral", &P::forarreivageral},
    {u"forarretotalgeral", &P::forarretotalgeral},
    {u"fordecvalor", &P::fordecvalor},
    {u"fordeciva", &P::fordeciva},
    {u"fordecdesc", &P::fordecdesc},
    {u"fordecmerlin", &P::fordecmerlin},
    {u"fordecdesclin", &P::fordecdesclin},
    {u"fordecivalin", &P::fordecivalin},
    {u"fordecmergeral", &P::fordecmergeral},
    {u"fordecdescgeral", &P::fordecdescgeral},
    {u"fordecivageral", &P::fordecivageral},
    {u"fordectotalgeral", &P::fordectotalgeral},
    {u"caidecmergeral", &P::caidecmergeral},
    {u"caidecdescgeral", &P::caidecdescgeral},
    {u"caidecivageral", &P::caidecivageral},
    {u"caidectotalgeral", &P::caidectotalgeral},
    {u"caiarremergeral", &P::caiarremergeral},
    {u"caiarredescgeral", &P::caiarredescgeral},
    {u"caiarreivageral", &P::caiarreivageral},
    {u"caiarretotalgeral", &P::caiarretotalgeral},
    {u"banarre", &P::banarre},
    {u"bandec", &P::bandec},
    {u"controlaquant", &P::controlaquant},
    {u"clidiversos", &P::clidiversos},
    {u"forndiversos", &P::forndiversos},
    {u"proddiversos", &P::proddiversos},
    {u"ProdDiversos2", &P::ProdDiversos2},
    {u"ano", &P::ano},
    {u"mes", &P::mes},
    {u"anoCalculo", &P::gstrAnoCalculo},
    {u"controlaano", &P::controlaano},
    {u"controlames", &P::controlames},
    {u"GridLine", &P::gblnGridLine},
    {u"ContinuaAdicionar", &P::ContinuaAdicionar},
    {u"AfectaDep", &P::AfectaDep},
    {u"AfectaLev", &P::AfectaLev},
    {u"prontovestir", &P::prontovestir},
    {u"Lotes", &P::Lotes},
    {u"NomeEstacao", 1},
    {u"NomeSexo", 2},
    {u"NomeReferencia", 3},
    {u"NomeModelo", 4},
    {u"NomeCor", 5},
    {u"NomeTamanho", 6},
    {u"NomeComprimento", 7},
};

// Read from the user's utilconfgeral row; of these columns only docaberto is trimmed.
const Column kUtilConfGeral[] = {
    {u"armazem", &P::armazem},
    {u"caixa", &P::gstrCaixa},
    {u"tipofac", &P::tipofac},
    {u"NaoLancLocZero", &P::NaoLancLocZero},
    {u"docaberto", &P::docaberto, true},
    {u"MensagCli", &P::MensagCli},
    {u"Mensagfor", &P::Mensagfor},
    {u"Mensagpro", &P::Mensagpro},
    {u"MensagproPMC", &P::MensagproPMC},
};

// The six line texts of the warehouse row, each one trimmed.
const Column kArmazens[] = {
    {u"linha2", &P::linha2, true}, {u"linha3", &P::linha3, true}, {u"linha4", &P::linha4, true},
    {u"linha5", &P::linha5, true}, {u"linha6", &P::linha6, true}, {u"linha7", &P::linha7, true},
};

// An absent field and a Null value both return before the visit, so the member keeps its earlier
// value.
void readColumn(const db::Recordset& row, const Column& column, P& values)
{
    const QString name = QString::fromUtf16(column.name);
    if (!row.hasField(name))
        return;
    const QVariant value = row.value(name);
    if (value.isNull())
        return;
    std::visit(Overloaded{
                   [&](qint16 P::*field) {
                       // When toWhole gives no value, nothing is written and the field stays as it
                       // was.
                       if (const auto number = toWhole<qint16>(value))
                           values.*field = *number;
                   },
                   [&](qint32 P::*field) {
                       if (const auto number = toWhole<qint32>(value))
                           values.*field = *number;
                   },
                   [&](Money P::*field) {
                       if (const auto amount = toMoney(value))
                           values.*field = *amount;
                   },
                   [&](QString P::*field) {
                       // Text is always written, even when it is empty.
                       values.*field = column.trimmed ? text::trimBlanks(value.toString()) : value.toString();
                   },
                   [&](bool P::*field) {
                       // Only a whole number at the start of the text counts, and it goes through
                       // IntToBool; text without one leaves the flag as it was.
                       if (const auto number = leadingInt16(value.toString()))
                           values.*field = gQDiv().IntToBool(*number);
                   },
                   [&](int entry) { values.NomesCaracteristicas.at(static_cast<std::size_t>(entry)) = value.toString(); },
               },
               column.field);
}

template <std::size_t N>
void readFirstRow(db::Recordset rows, const Column (&columns)[N], P& values)
{
    // A closed recordset or one with no rows leaves every member untouched; only the first row is
    // read, and any later rows are ignored.
    if (!rows.isOpen() || rows.eof())
        return;
    for (const Column& column : columns)
        readColumn(rows, column, values);
}

// An empty key is still a key (''), never Null.
QString bound(const QString& key)
{
    // A null key becomes '', so a user with no code matches rows whose utilizador is '' and not
    // none at all, as a comparison with Null would.
    return key.isNull() ? u""_s : key;
}

} // namespace

// Members that no table supplies keep the values the caller passed in.
void readErpParameters(db::Connection& connection, const QString& userCode, ParametrosGeraisValues& values)
{
    readFirstRow(connection.select(u"Select * from paramgeral"_s), kParamGeral, values);
    // A zero from the row, or the caller's own zero when paramgeral gives no row or column,
    // becomes 50.
    if (values.registosvisualizar == 0)
        values.registosvisualizar = 50;
    readFirstRow(connection.select(u"Select * from utilconfgeral where utilizador=?"_s, {bound(userCode)}),
                 kUtilConfGeral, values);
    // Uses values.armazem as utilconfgeral just set it, or the caller's value when that read set
    // none; with no matching row the linha fields keep their values.
    readFirstRow(connection.select(u"Select * from armazens With (NoLock) where codigo=?"_s, {bound(values.armazem)}),
                 kArmazens, values);
}

} // namespace lv::session
