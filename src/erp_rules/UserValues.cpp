#include "erp_rules/PelkErp.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/Recordset.h"
#include "toolkit/Decimal.h"
#include "toolkit/MainMod.h"
#include "toolkit/Money.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv {

namespace {

constexpr auto kTable = u"UtilConfig_Div";
const QString kWhere = u"Utilizador=? and NomeForm=? and Chave=?"_s;
// Update-or-insert of one value on SQL Server; HOLDLOCK keeps the searched
// key range locked until the statement ends.
constexpr auto kMerge =
    u"MERGE UtilConfig_Div WITH (HOLDLOCK) AS t USING (SELECT ? AS Utilizador, ? AS NomeForm, ? AS Chave, "
    u"? AS Conteudo, ? AS TipoConteudo, ? AS DataSys) AS s ON t.Utilizador = s.Utilizador AND "
    u"t.NomeForm = s.NomeForm AND t.Chave = s.Chave WHEN MATCHED THEN UPDATE SET Conteudo = s.Conteudo, "
    u"TipoConteudo = s.TipoConteudo, DataSys = s.DataSys WHEN NOT MATCHED THEN INSERT (Utilizador, NomeForm, "
    u"Chave, Conteudo, TipoConteudo, DataSys) VALUES (s.Utilizador, s.NomeForm, s.Chave, s.Conteudo, "
    u"s.TipoConteudo, s.DataSys);";

struct Stored {
    QString type;
    QString text;
};

// The type name and text form a value is kept under; nullopt for a value that
// has none (Null).
std::optional<Stored> storedForm(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Money>())
        return Stored{u"Currency"_s, gQDiv().CurToSQL(v.value<Money>())};
    switch (v.metaType().id()) {
    case QMetaType::Int:
        return Stored{u"Long"_s, QString::number(v.toInt())};
    case QMetaType::Float:
        return Stored{u"Single"_s, QString::number(v.toFloat(), 'g', 7)};
    case QMetaType::Short:
        return Stored{u"Integer"_s, QString::number(v.value<qint16>())};
    case QMetaType::Double:
        return Stored{u"Double"_s, QString::number(v.toDouble(), 'g', 15)};
    case QMetaType::Bool:
        return Stored{u"Boolean"_s, v.toBool() ? u"True"_s : u"False"_s};
    default:
        break;
    }
    // A null QString would bind as Null: an empty text is kept as ''.
    const QString text = v.toString();
    return Stored{u"String"_s, text.isNull() ? QStringLiteral("") : text};
}

// The whole part of the number a text begins with.
qint64 wholePart(const QString& text)
{
    Decimal d = decimal::readLeading(text);
    d.fraction.clear();
    const std::optional<Money> m = decimal::toMoney(d);
    return m ? m->units() / Money::UnitsPerWhole : 0;
}

QVariant readBack(const QString& type, const QString& text)
{
    if (type == u"Currency"_s)
        return QVariant::fromValue(MainMod::TextoParaMoeda(text, u","_s, u"."_s));
    if (type == u"Long"_s)
        return QVariant(qint32(wholePart(text)));
    if (type == u"Integer"_s)
        return QVariant::fromValue(qint16(wholePart(text)));
    if (type == u"Single"_s)
        return QVariant(text.trimmed().toFloat());
    if (type == u"Double"_s)
        return QVariant(text.trimmed().toDouble());
    if (type == u"Boolean"_s) {
        const QString t = text.trimmed();
        bool numeric = false;
        const double n = t.toDouble(&numeric);
        return QVariant(numeric ? n != 0 : t.compare(u"True"_s, Qt::CaseInsensitive) == 0);
    }
    return QVariant(text);
}

} // namespace

bool PelkErp::UtilConfig_Div_Guarda_bln(const QString& strUtilizador, const QString& strNomeForme,
                                        const QString& strChave, const QVariant& Conteudo) const
{
    const std::optional<Stored> stored = storedForm(Conteudo);
    db::Connection& connection = gConnLocal();
    if (!stored || !connection.isOpen())
        return false;
    try {
        const QDateTime now = Get_DataSysServer(connection);
        if (connection.backend() == db::Backend::SqlServer) {
            // One statement: the key range stays locked from the search to
            // the insert, so sessions saving the same new key add one row.
            return connection.execute(QString::fromUtf16(kMerge),
                                      {strUtilizador, strNomeForme, strChave, stored->text, stored->type, now});
        }
        // The write transaction holds the lock from its start: another
        // session's update-or-insert of the same key waits for this one.
        // Inside the caller's transaction the save is a part of it.
        db::JobTransaction save(connection, true);
        if (!save.begun())
            return false;
        const QVariantList key{strUtilizador, strNomeForme, strChave};
        const QString table = QString::fromUtf16(kTable);
        int changed = 0;
        bool saved = connection.updateRows(table, {{u"Conteudo"_s, stored->text}, {u"TipoConteudo"_s, stored->type},
                                                   {u"DataSys"_s, now}},
                                           kWhere, key, &changed);
        if (saved && changed <= 0)
            saved = connection.insertRow(table, {{u"Utilizador"_s, strUtilizador},
                                                 {u"NomeForm"_s, strNomeForme},
                                                 {u"Chave"_s, strChave},
                                                 {u"Conteudo"_s, stored->text},
                                                 {u"TipoConteudo"_s, stored->type},
                                                 {u"DataSys"_s, now}});
        if (saved)
            return save.commit();
        save.rollback();
        return false;
    } catch (const RaisedError&) {
        return false;
    }
}

QVariant PelkErp::UtilConfig_Div_Retorna_var(const QString& strUtilizador, const QString& strNomeForme,
                                             const QString& strChave, const QVariant& strDefault) const
{
    db::Connection& connection = gConnLocal();
    if (!connection.isOpen())
        return {};
    QVariant result = QString();
    const QString select = u"select Conteudo, TipoConteudo from UtilConfig_Div where "_s + kWhere;
    db::Recordset rs = connection.select(db::Sql(select, select), {strUtilizador, strNomeForme, strChave});
    if (!rs.isOpen() || rs.failed())
        throw RaisedError(rs.error().number, rs.error().description);
    if (!rs.eof())
        result = readBack(rs.text(u"TipoConteudo"_s), rs.text(u"Conteudo"_s));
    // A value the driver could not read is no blank one for the default to replace.
    if (rs.failed())
        throw RaisedError(rs.error().number, rs.error().description);
    rs.close();
    const bool blank = result.metaType().id() == QMetaType::QString && result.toString().trimmed().isEmpty();
    if (blank && strDefault.isValid())
        return strDefault;
    return result;
}

} // namespace lv
