/*
 * Gives the movement lines in MovProduto a shared barcode for each product combination, reads a
 * product and its combination back from a barcode, and computes two check digits for a payment
 * reference. The three barcode methods first test the ParamGeral CodigoBarras switch. One
 * combination, built from the product's Referencia and Lote flags, drives both lookup and
 * creation. CodigoBarras_Retorna_NovoCodigoBarras reads an existing code; otherwise createCode
 * derives the next number from the highest stored code, writes it inside a transaction, and the
 * code is then read again.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/ErpFields.h"
#include "erp_rules/ErpNumbers.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// Put in front of a new number shorter than 15 characters, after that number is zero-filled to 9
// characters, which gives a 15-character code.
const QString kPrefix = u"654321"_s;

// The movement-line columns of a barcode's product, variant and batch, in the
// order the outputs take them.
const std::array<QString, 12>& combinationColumns()
{
    // Built once, on the first call. Positions matter: combination() takes index 0 as the product,
    // 1 to 8 as the variant and 9 to 11 as the batch, and CodigoBarras_Retorna_Referencias writes
    // its twelve outputs by these same indices.
    static const std::array<QString, 12> columns = {
        u"Codigo"_s, u"estacao"_s, u"sexo"_s,    u"referencia"_s, u"modelo"_s,      u"cor"_s,
        u"tamanho"_s, u"comprimento"_s, u"fornece"_s, u"Lote"_s, u"DataFabrico"_s, u"DataValidade"_s};
    return columns;
}

// " and C=?" for the product, its variant (kind "R") or its batch (kind "L"),
// with the values to bind.
struct Combination {
    // Each " and C=?" in the text pairs with the value at the same position in values, so the two
    // must be appended together and bound in this order.
    QString condition;
    QVariantList values;
};

// Example: kind "L" gives " and Codigo=? and Lote=? and DataFabrico=? and DataValidade=?" with
// four values. Kind "R" gives the product code plus columns 1 to 8, nine values in all. Any other
// kind, such as "N", gives only the product code.
Combination combination(const QString& kind, const std::array<QString, 12>& given)
{
    const auto& columns = combinationColumns();
    int first = 0;
    int last = 0;
    Combination c;
    const auto add = [&](int i) {
        c.condition += u" and "_s + columns[i] + u"=?"_s;
        c.values.append(given[i]);
    };
    add(0);
    if (kind == u"R"_s) {
        first = 1;
        last = 8;
    } else if (kind == u"L"_s) {
        first = 9;
        last = 11;
    }
    // first stays 0 for any kind other than R or L, and that stops the loop before it adds
    // anything.
    for (int i = first; first != 0 && i <= last; ++i)
        add(i);
    return c;
}

// Turns a connection error into a RaisedError that carries its number and description. A result
// without an error passes through.
void raiseIfFailed(const db::DbError& e)
{
    if (e.isError())
        throw RaisedError(e.number, e.description);
}

// Barcodes are in use only when ParamGeral's CodigoBarras field reads "1". Any other value, empty
// included, turns the barcode methods off. DevolveCampo takes a pointer to the connection.
bool switchedOn(db::Connection& conn)
{
    db::Connection* c = &conn;
    return MainMod::DevolveCampo(u"ParamGeral"_s, u"CodigoBarras"_s, {}, {}, {}, c) == u"1"_s;
}

// The first code of the combination; nullopt when it has none.
std::optional<QString> findCode(db::Connection& conn, const Combination& c)
{
    // Lines with an empty code are skipped, and a null code also fails "<>''" in SQL, so only
    // filled codes are found. The query has no ORDER BY, so the server decides which matching code
    // comes first.
    const db::Recordset rs = conn.select(
        db::dialect::firstRowOnly(u"CodigoBarras from MovProduto with (NoLock) where CodigoBarras<>'' "_s
                                  + c.condition),
        c.values);
    raiseIfNotOpen(rs);
    if (rs.eof())
        return std::nullopt;
    return rs.text(u"CodigoBarras"_s);
}

QString nextCode(db::Connection& conn)
{
    const db::Recordset rs = conn.select(
        u"select max(CodigoBarras) AS UltimoCodBarritas from MovProduto with (NoLock) where CodigoBarras<>''"_s);
    raiseIfNotOpen(rs);
    // max() compares the codes as texts. The next number is one above the number leadingNumber
    // reads from that highest code.
    const QString highest = rs.eof() ? QString() : rs.text(u"UltimoCodBarritas"_s);
    const QString number = erp::numberText(erp::leadingNumber(highest) + 1);
    // Example: a highest code holding 41 gives 42, which is short, so it becomes the prefix
    // followed by 42 filled to 9 characters. Once the highest code is such a 15-character code,
    // its number plus one already has 15 digits and is returned with no prefix.
    return number.size() < 15 ? kPrefix + text::padTo(number, 9, u'0') : number;
}

// Gives the combination's lines a new code. Creators on other connections
// wait for this one's commit: the embedded server's write transaction holds
// its lock from the start; on SQL Server an application lock owned by the
// transaction does, so no row of the ERP is written for it.
void createCode(db::Connection& conn, const Combination& c)
{
    // Inside the caller's transaction the new code is a part of it.
    db::JobTransaction creation(conn, true);
    // If the transaction cannot begin, the connection's error is raised before anything is locked
    // or written.
    if (!creation.begun())
        raiseIfFailed(conn.lastError());
    try {
        // The lock is taken before the lookup below, so a creator that waited here sees what the
        // one before it committed.
        if (conn.backend() == db::Backend::SqlServer && !conn.execute(db::dialect::barcodeCreationLock()))
            raiseIfFailed(conn.lastError());
        // Checked again under the lock, because another connection may have given the combination
        // a code since the caller's lookup. A second number would split the combination's lines
        // across two codes.
        if (!findCode(conn, c)) {
            const QString code = nextCode(conn);
            QVariantList params{code};
            params += c.values;
            // Only lines still without a code are changed, so lines that already carry a code keep
            // it. The new code binds to the first ?, then the combination values follow in their
            // own order.
            if (!conn.execute(u"update MovProduto set CodigoBarras=? where (CodigoBarras='' or CodigoBarras is "
                              u"null)"_s + c.condition,
                              params))
                raiseIfFailed(conn.lastError());
        }
        if (!creation.commit())
            raiseIfFailed(conn.lastError());
    } catch (...) {
        // Any failure, a thrown RaisedError included, rolls the creation back before the exception
        // is passed on.
        creation.rollback();
        throw;
    }
}

// Builds the amount field. The whole units are zero-filled to 6 characters (5 when a minus sign
// takes the first one), then the first two digits of the remainder, written as four, are appended.
// A negative amount below one whole gets no sign. Example: a remainder of 500 is written "0500"
// and contributes "05". Anything past 8 characters is cut off.
QString amountPart(Money amount)
{
    const std::uint64_t magnitude = amount.magnitude();
    const QString whole = QString::number(magnitude / Money::UnitsPerWhole);
    const QString sign = amount.isNegative() && magnitude >= Money::UnitsPerWhole ? u"-"_s : QString();
    const QString fraction =
        u"%1"_s.arg(magnitude % Money::UnitsPerWhole, 4, 10, QChar(u'0')).left(2);
    return (sign + text::padTo(whole, 6 - sign.size(), u'0') + fraction).left(8);
}

// Reads AssPubConfig on the main connection. A query that does not open or fails returns an empty
// number with no message. An empty table shows a critical message first. Only the first row's
// NumEmpresaSibs is used.
QString entityNumber()
{
    const db::Recordset rs = gConnLocal().select(u"Select * from AssPubConfig"_s);
    if (!rs.isOpen() || rs.failed())
        return {};
    if (rs.eof()) {
        msgBox(u"Não definiu as Configurações (Nº da Empresa M.B.)"_s, MsgIcon::Critical);
        return {};
    }
    return rs.text(u"NumEmpresaSibs"_s);
}

} // namespace

// Returns the code of the combination that the given values select, and creates one when none
// exists and blnApenasLeitura is false. The result is empty when barcodes are off, the product is
// unknown, read-only mode found no code, or no movement line matches the combination to receive a
// new code.
QString PelkErp::CodigoBarras_Retorna_NovoCodigoBarras(
    const QString& strCodigoProduto, const QString& strEstacao, const QString& strSexo,
    const QString& strReferencia, const QString& strModelo, const QString& strCor, const QString& strTamanho,
    const QString& strComprimento, const QString& strFornece, const QString& strLote,
    const QString& strPDataFabrico, const QString& strPDataValidade, bool blnApenasLeitura,
    InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    if (!switchedOn(conn))
        return {};
    QString kind;
    {
        const db::Recordset rs =
            conn.select(u"Select Lote,Referencia from Produtos with (NoLock) where codigo=?"_s, {strCodigoProduto});
        raiseIfNotOpen(rs);
        if (rs.eof())
            return {};
        // Referencia takes precedence: a product with both flags set to 1 is handled as kind "R".
        kind = erp::wholeField(rs, u"Referencia"_s) == 1 ? u"R"_s
               : erp::wholeField(rs, u"Lote"_s) == 1     ? u"L"_s
                                                          : u"N"_s;
    }
    const Combination c = combination(kind, {strCodigoProduto, strEstacao, strSexo, strReferencia, strModelo,
                                             strCor, strTamanho, strComprimento, strFornece, strLote,
                                             strPDataFabrico, strPDataValidade});
    if (const std::optional<QString> found = findCode(conn, c))
        return *found;
    if (blnApenasLeitura)
        return {};
    createCode(conn, c);
    // The code is read again here because createCode may find a code already written by another
    // connection and leave it in place.
    return findCode(conn, c).value_or(QString());
}

QString PelkErp::CodigoBarras_Retorna_CodigoProduto(const QString& strCodigoBarras) const
{
    // A blank barcode is rejected before the switch is read, so no query runs for it.
    if (text::trimBlanks(strCodigoBarras).isEmpty() || !switchedOn(gConnLocal()))
        return {};
    const db::Recordset rs = gConnLocal().select(
        db::dialect::firstRowOnly(u"Codigo from MovProduto with (NoLock) where CodigoBarras=?"_s), {strCodigoBarras});
    raiseIfNotOpen(rs);
    if (rs.eof())
        return {};
    // A matching line with a null Codigo raises error 94 rather than returning empty.
    if (rs.isNull(u"Codigo"_s))
        throw RaisedError(94, u"Utilização inválida de Null"_s);
    return rs.text(u"Codigo"_s);
}

// Fills the twelve outputs, in combinationColumns order, from the first movement line that carries
// the barcode, and returns true. When the barcode is blank, barcodes are off or no line matches,
// it returns false and leaves the outputs as they were.
bool PelkErp::CodigoBarras_Retorna_Referencias(const QString& strCodigoBarras, InOut<QString> strCodigoProduto,
                                               InOut<QString> strEstacao, InOut<QString> strSexo,
                                               InOut<QString> strReferencia, InOut<QString> strModelo,
                                               InOut<QString> strCor, InOut<QString> strTamanho,
                                               InOut<QString> strComprimento, InOut<QString> strFornece,
                                               InOut<QString> strLote, InOut<QString> strPDataFabrico,
                                               InOut<QString> strPDataValidade) const
{
    if (text::trimBlanks(strCodigoBarras).isEmpty() || !switchedOn(gConnLocal()))
        return false;
    const auto& columns = combinationColumns();
    const db::Recordset rs = gConnLocal().select(
        db::dialect::firstRowOnly(QStringList(columns.begin(), columns.end()).join(u',') + u" from MovProduto with (NoLock) where CodigoBarras=?"_s),
        {strCodigoBarras});
    raiseIfNotOpen(rs);
    if (rs.eof())
        return false;
    const std::array<QString*, 12> outputs = {&*strCodigoProduto, &*strEstacao,     &*strSexo,
                                              &*strReferencia,    &*strModelo,      &*strCor,
                                              &*strTamanho,       &*strComprimento, &*strFornece,
                                              &*strLote,          &*strPDataFabrico, &*strPDataValidade};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Outputs are written as the loop goes, so a null in a later column raises error 94 after
        // the earlier outputs have already been overwritten.
        if (rs.isNull(columns[i]))
            throw RaisedError(94, u"Utilização inválida de Null"_s);
        *outputs[i] = rs.text(columns[i]);
    }
    return true;
}

// Returns the last seven characters of the document number (all of it when shorter), followed by
// two check digits. The digits come from a weighted sum over the entity number, the reference and
// the amount field.
QString PelkErp::CheckDigit_MB(const QString& strNumDocumento, Money curTotalDoc) const
{
    static constexpr std::array<int, 22> weights = {51, 73, 17, 89, 38, 62, 45, 53, 15, 50, 5,
                                                    49, 34, 81, 76, 27, 90, 9,  30, 3,  10, 1};
    const QString reference = strNumDocumento.right(7);
    const QString data = entityNumber() + reference + amountPart(curTotalDoc);
    int sum = 0;
    // Only the first 22 characters are weighed. A non-digit adds nothing but still uses up its
    // position and its weight.
    for (int i = 0; i < 22 && i < data.size(); ++i) {
        const QChar c = data.at(i);
        if (c >= u'0' && c <= u'9')
            sum += c.digitValue() * weights[std::size_t(i)];
    }
    // 98 - sum % 97 lies between 1 and 98 and is zero-filled to two digits. Example: a sum of 200
    // leaves 6 and gives "92"; a sum of 96 gives "02"; a multiple of 97 gives "98".
    return reference + u"%1"_s.arg(98 - sum % 97, 2, 10, QChar(u'0'));
}

} // namespace lv
