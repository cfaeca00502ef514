/*
 * Builds the demo server's content in memory: one login and a list of databases, each a list of
 * tables given as columns plus row values. demoContent describes three companies and passes each
 * to company(), which builds the ERP tables from shared code lists and a seeded generator, so the
 * same options always give the same rows. It then appends a database with no tables, widens each
 * Mestrano database's ParamGeral through addCompanionSettings and adds two more empty databases.
 * The builders in company() share one Random, so their order fixes which numbers each table draws.
 * uniqueKeysOf names, per table, the unique indexes to create.
 */
#include "platform/demo/FixtureData.h"

#include "platform/CodePage.h"
#include "platform/demo/DemoServer.h"

#include <QStringList>

#include <algorithm>
#include <random>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::demo {

// Row values line up with this list, not with columns, because identity values come from the
// database. For example, codeTable declares three columns but each row holds two values, Codigo
// and Descricao.
QList<Column> Table::insertColumns() const
{
    QList<Column> out;
    for (const Column& c : columns) {
        if (c.kind != ColumnKind::Identity)
            out.append(c);
    }
    return out;
}

namespace {

// mt19937's raw sequence is fixed by the standard (its distributions are not),
// so the data is the same on every platform.
class Random {
public:
    // Each company gets its own generator seeded from Company::seed, so a company's rows do not
    // depend on what other companies drew.
    explicit Random(quint32 seed) : m_gen(seed) {}
    // Takes the raw draw modulo n, giving 0 to n-1; n must be at least 1. For example, a draw of
    // 1234 with n = 100 gives 34.
    int below(int n) { return static_cast<int>(m_gen() % static_cast<quint32>(n)); }
    // True for p of the 100 possible values of below(100), so percent(65) holds for the values 0
    // to 64.
    bool percent(int p) { return below(100) < p; }
    // The list must not be empty; each element is chosen through one below() call.
    template <typename T>
    const T& pick(const QList<T>& list) { return list.at(below(static_cast<int>(list.size()))); }

private:
    // Every below(), percent() and pick() advances this once, so adding or removing a draw shifts
    // every value drawn after it.
    std::mt19937 m_gen;
};

// Non-text kinds carry a length of 0; only Text columns use the third field.
Column identity(const QString& name = u"NumRegisto"_s) { return {name, ColumnKind::Identity, 0}; }
Column text(const QString& name, int length) { return {name, ColumnKind::Text, length}; }
Column integer(const QString& name) { return {name, ColumnKind::Integer, 0}; }
Column smallint(const QString& name) { return {name, ColumnKind::SmallInt, 0}; }
Column money(const QString& name) { return {name, ColumnKind::Money, 0}; }

// Integer cells are stored as 64-bit integer variants, while text and money cells are given as
// QString.
QVariant num(qint64 value) { return QVariant::fromValue(value); }
// A default-constructed QVariant is placed wherever a cell is to be left without a value.
const QVariant kNull;

using CodeList = QList<std::pair<QString, QString>>;

// The ERP's list tables: a code and a description, read ordered by code.
Table codeTable(const QString& name, int codeLength, int descriptionLength, const CodeList& rows)
{
    // Each row gets exactly two values, matching the two non-identity columns.
    Table t{name, {identity(), text(u"Codigo"_s, codeLength), text(u"Descricao"_s, descriptionLength)}, {}};
    for (const auto& [code, description] : rows)
        t.rows.append({code, description});
    return t;
}

// One company database: the seed feeds its Random, and products, clients and equivalences set how
// many rows Produtos, Clientes and KelEquivalenPro get. An empty name also makes Armazens use a
// placeholder heading.
struct Company {
    QString database;
    QString name;  // empty: ParamGeral keeps no row (an unconfigured company)
    QStringList address;  // street, postal code and town, phone, taxpayer number
    quint32 seed;
    int products;
    int clients;
    int equivalences;
};

// ---- Code lists shared by every company ------------------------------------

struct Family {
    // A code together with the code of the parent list it belongs to: a product group for product
    // families, a client family (region) for districts.
    QString code;
    QString description;
    QString group;
};

// Each list is built once, on first call, and returned by reference. Codes are ordered because the
// ERP reads these tables ordered by code.
const CodeList& productGroups()
{
    static const CodeList list = {
        {u"DERM"_s, u"Dermocosmética e Higiene"_s},
        {u"MNSRM"_s, u"Medicamentos Não Sujeitos a Receita Médica"_s},
        {u"MSRM"_s, u"Medicamentos Sujeitos a Receita Médica"_s},
        {u"ORTO"_s, u"Ortopedia e Material Clínico"_s},
        {u"PUER"_s, u"Puericultura"_s},
        {u"SUPL"_s, u"Suplementos Alimentares"_s},
        {u"VET"_s, u"Produtos Veterinários"_s},
    };
    return list;
}

// Every group here must be a productGroups code, since familyGroup copies it into Produtos.Grupo.
const QList<Family>& productFamilies()
{
    static const QList<Family> list = {
        {u"ALERG"_s, u"Antialérgicos"_s, u"MNSRM"_s},
        {u"ANALG"_s, u"Analgésicos e Antipiréticos"_s, u"MNSRM"_s},
        {u"ANTI"_s, u"Anti-infecciosos"_s, u"MSRM"_s},
        {u"CAPIL"_s, u"Cuidados Capilares"_s, u"DERM"_s},
        {u"CARD"_s, u"Aparelho Cardiovascular"_s, u"MSRM"_s},
        {u"CORPO"_s, u"Cuidados de Corpo"_s, u"DERM"_s},
        {u"DIGE"_s, u"Aparelho Digestivo"_s, u"MSRM"_s},
        {u"ENDO"_s, u"Hormonas e Metabolismo"_s, u"MSRM"_s},
        {u"GRIPE"_s, u"Gripes e Constipações"_s, u"MNSRM"_s},
        {u"INFAN"_s, u"Bebé e Mamã"_s, u"PUER"_s},
        {u"ORAL"_s, u"Higiene Oral"_s, u"DERM"_s},
        {u"ORTOP"_s, u"Ortopedia"_s, u"ORTO"_s},
        {u"PENSO"_s, u"Material de Penso"_s, u"ORTO"_s},
        {u"RESP"_s, u"Aparelho Respiratório"_s, u"MSRM"_s},
        {u"SNC"_s, u"Sistema Nervoso Central"_s, u"MSRM"_s},
        {u"SOLAR"_s, u"Protecção Solar"_s, u"DERM"_s},
        {u"VETER"_s, u"Veterinária"_s, u"VET"_s},
        {u"VITAM"_s, u"Vitaminas e Minerais"_s, u"SUPL"_s},
    };
    return list;
}

const CodeList& productSubfamilies()
{
    static const CodeList list = {
        {u"ACES"_s, u"Acessórios"_s},
        {u"ALIM"_s, u"Alimentação"_s},
        {u"CAPS"_s, u"Cápsulas"_s},
        {u"COMP"_s, u"Comprimidos"_s},
        {u"CREM"_s, u"Cremes, Pomadas e Loções"_s},
        {u"GOTA"_s, u"Gotas"_s},
        {u"HIG"_s, u"Higiene"_s},
        {u"INAL"_s, u"Inaladores"_s},
        {u"SOL"_s, u"Xaropes e Soluções Orais"_s},
    };
    return list;
}

// pickSituation draws A, I, S and D for products; B is used only by clientes.
const CodeList& situations()
{
    static const CodeList list = {
        {u"A"_s, u"Activo"_s},
        {u"B"_s, u"Bloqueado"_s},
        {u"D"_s, u"Descontinuado"_s},
        {u"I"_s, u"Inactivo"_s},
        {u"S"_s, u"Suspenso"_s},
    };
    return list;
}

const CodeList& suppliers()
{
    static const CodeList list = {
        {u"000001"_s, u"Distribuidora Farmacêutica do Douro, S.A."_s},
        {u"000002"_s, u"Cooperativa Farmacêutica do Minho, C.R.L."_s},
        {u"000003"_s, u"Lusofarma Distribuição, Lda."_s},
        {u"000004"_s, u"Medicamentos Atlântico, S.A."_s},
        {u"000005"_s, u"Dermolux Cosmética Portuguesa, Lda."_s},
        {u"000006"_s, u"Ortopedia Ribeiro & Filhos, Lda."_s},
        {u"000007"_s, u"Nutrivida Suplementos, Unipessoal, Lda."_s},
        {u"000008"_s, u"Laboratórios Estrela Polar, S.A."_s},
        {u"000009"_s, u"Puericultura Bem-Me-Quer, Lda."_s},
        {u"000010"_s, u"Veterinária do Alto Tâmega, Lda."_s},
        {u"000011"_s, u"Genéricos Serra da Estrela, S.A."_s},
        {u"000012"_s, u"Higiene & Saúde d'Ouro, Lda."_s},
    };
    return list;
}

// Produtos draws from all six codes, including the counter code 99, while clientes uses only 01 to
// 05.
const CodeList& salesmen()
{
    static const CodeList list = {
        {u"01"_s, u"João Pedro Carvalho"_s},
        {u"02"_s, u"Maria Inês Gonçalves"_s},
        {u"03"_s, u"António Sá Magalhães"_s},
        {u"04"_s, u"Sofia Araújo"_s},
        {u"05"_s, u"Rui Simões Brandão"_s},
        {u"99"_s, u"Vendas ao Balcão"_s},
    };
    return list;
}

const CodeList& clientGroups()
{
    static const CodeList list = {
        {u"CLIN"_s, u"Clínicas e Hospitais"_s},
        {u"EMP"_s, u"Empresas"_s},
        {u"FARM"_s, u"Farmácias"_s},
        {u"INST"_s, u"Lares e Instituições"_s},
        {u"PART"_s, u"Particulares"_s},
    };
    return list;
}

const CodeList& clientFamilies()
{
    static const CodeList list = {
        {u"CENTRO"_s, u"Região Centro"_s},
        {u"ILHAS"_s, u"Regiões Autónomas"_s},
        {u"LISBOA"_s, u"Lisboa e Vale do Tejo"_s},
        {u"NORTE"_s, u"Região Norte"_s},
        {u"SUL"_s, u"Alentejo e Algarve"_s},
    };
    return list;
}

// Districts, each with its region (client family).
const QList<Family>& clientSubfamilies()
{
    // Order matters: clientes takes index 9, PRT, as the Porto district, so inserting a row before
    // it changes which district most clients get.
    static const QList<Family> list = {
        {u"AVR"_s, u"Aveiro"_s, u"CENTRO"_s},
        {u"BGC"_s, u"Bragança"_s, u"NORTE"_s},
        {u"BRG"_s, u"Braga"_s, u"NORTE"_s},
        {u"CBR"_s, u"Coimbra"_s, u"CENTRO"_s},
        {u"EVR"_s, u"Évora"_s, u"SUL"_s},
        {u"FAR"_s, u"Faro"_s, u"SUL"_s},
        {u"FUN"_s, u"Funchal"_s, u"ILHAS"_s},
        {u"LIS"_s, u"Lisboa"_s, u"LISBOA"_s},
        {u"PDL"_s, u"Ponta Delgada"_s, u"ILHAS"_s},
        {u"PRT"_s, u"Porto"_s, u"NORTE"_s},
        {u"SET"_s, u"Setúbal"_s, u"LISBOA"_s},
        {u"VCT"_s, u"Viana do Castelo"_s, u"NORTE"_s},
        {u"VIS"_s, u"Viseu"_s, u"CENTRO"_s},
        {u"VRL"_s, u"Vila Real"_s, u"NORTE"_s},
    };
    return list;
}

// ---- ERP tables ------------------------------------------------------------

Table paramGeral(const Company& company)
{
    // ParamGeral is one wide row: each setting becomes a column and its value goes into the single
    // row, in the same order.
    QList<std::pair<Column, QVariant>> settings = {
        {text(u"NomeEmpresa"_s, 100), company.name},
        {smallint(u"ActualizaUPC"_s), num(1)},
        {money(u"taxajuromora"_s), u"4.0000"_s},
        {money(u"impostoselo"_s), u"0.0000"_s},
        {text(u"tipojuromora"_s, 1), u"A"_s},
        {integer(u"registosvisualizar"_s), num(0)},
        {text(u"tipoavencas"_s, 1), u"M"_s},
        {text(u"txivaavencas"_s, 5), u"23"_s},
        {money(u"LimiteRecapitulativos"_s), u"100000.0000"_s},
        {integer(u"casadec"_s), num(2)},
        {integer(u"casadecpreco"_s), num(3)},
        {integer(u"casadecquant"_s), num(2)},
        {text(u"cambiodef"_s, 5), u"EUR"_s},
        {text(u"cambioeuro"_s, 5), u"EUR"_s},
        {smallint(u"zerarclientes"_s), num(1)},
        {smallint(u"zerarfornece"_s), num(1)},
        {smallint(u"zerarproduto"_s), num(0)},
        {smallint(u"ControlaProdutoFornecedor"_s), num(0)},
    };
    // Rounding mode (1 = half up) and decimal places of client, supplier,
    // cash and bank amounts, in the order the parameter reader takes them.
    const QStringList lineAndTotal = {u"valor"_s, u"iva"_s, u"desc"_s, u"merlin"_s, u"desclin"_s,
                                      u"ivalin"_s, u"mergeral"_s, u"descgeral"_s, u"ivageral"_s,
                                      u"totalgeral"_s};
    // The cash groups take only the four total suffixes, so the loop adds 4 × 10 + 2 × 4 = 48
    // integer columns.
    const QStringList totals = {u"mergeral"_s, u"descgeral"_s, u"ivageral"_s, u"totalgeral"_s};
    // Column names are the prefix joined to each suffix. For example, cliarre with valor gives
    // cliarrevalor, and clidec with valor gives clidecvalor.
    const std::pair<QString, const QStringList*> groups[] = {
        {u"cliarre"_s, &lineAndTotal}, {u"clidec"_s, &lineAndTotal}, {u"forarre"_s, &lineAndTotal},
        {u"fordec"_s, &lineAndTotal},  {u"caidec"_s, &totals},       {u"caiarre"_s, &totals},
    };
    for (const auto& [prefix, suffixes] : groups) {
        // Rounding-mode prefixes end in "arre" and get 1; decimal-place prefixes get 2. So
        // cliarrevalor = 1 and clidecvalor = 2.
        const qint64 value = prefix.endsWith(u"arre"_s) ? 1 : 2;
        for (const QString& suffix : *suffixes)
            settings.append({integer(prefix + suffix), num(value)});
    }
    settings += QList<std::pair<Column, QVariant>>{
        {integer(u"banarre"_s), num(1)},
        {integer(u"bandec"_s), num(2)},
        {text(u"controlaquant"_s, 1), u"S"_s},
        {text(u"clidiversos"_s, 10), u"999999"_s},
        {text(u"forndiversos"_s, 10), u"999999"_s},
        {text(u"proddiversos"_s, 15), u"9999999"_s},
        {text(u"ProdDiversos2"_s, 15), u"9999998"_s},
        {text(u"ano"_s, 4), u"2026"_s},
        {text(u"mes"_s, 2), u"01"_s},
        {text(u"anoCalculo"_s, 4), u"2026"_s},
        {text(u"controlaano"_s, 1), u"N"_s},
        {text(u"controlames"_s, 1), u"N"_s},
        {smallint(u"GridLine"_s), num(1)},
        {smallint(u"ContinuaAdicionar"_s), num(0)},
        {text(u"AfectaDep"_s, 1), u"N"_s},
        {text(u"AfectaLev"_s, 1), u"N"_s},
        {smallint(u"prontovestir"_s), num(0)},
        {text(u"Lotes"_s, 1), u"S"_s},
        {text(u"NomeEstacao"_s, 30), u"Estação"_s},
        {text(u"NomeSexo"_s, 30), u"Sexo"_s},
        {text(u"NomeReferencia"_s, 30), u"Referência"_s},
        {text(u"NomeModelo"_s, 30), u"Modelo"_s},
        {text(u"NomeCor"_s, 30), u"Cor"_s},
        {text(u"NomeTamanho"_s, 30), u"Tamanho"_s},
        {text(u"NomeComprimento"_s, 30), u"Comprimento"_s},
    };

    // The identity column comes first and is then followed by the settings columns, so the row
    // built below aligns with insertColumns.
    Table t{u"ParamGeral"_s, {identity()}, {}};
    QVariantList row;
    for (const auto& [column, value] : settings) {
        t.columns.append(column);
        row.append(value);
    }
    // An unnamed company keeps the table and all its columns but no row. addCompanionSettings
    // later reads the missing row as "not configured".
    if (!company.name.isEmpty())
        t.rows.append(row);
    return t;
}

Table utilizador(const QString& login)
{
    // The demo login is user 02, which is what makes the login also an ERP user.
    Table t{u"Utilizador"_s, {identity(), text(u"Codigo"_s, 10), text(u"Login"_s, 128), text(u"Nome"_s, 60)}, {}};
    t.rows = {
        {u"01"_s, u"admin"_s, u"Administrador do Sistema"_s},
        {u"02"_s, login, u"Utilizador de Demonstração"_s},
        {u"03"_s, u"ana.ferreira"_s, u"Ana Luísa Ferreira"_s},
        {u"04"_s, u"rui.simoes"_s, u"Rui Simões"_s},
    };
    return t;
}

// User "04" has no row: a user without settings is a case the reader handles.
Table utilConfGeral()
{
    // The utilizador column holds Utilizador.Codigo values. uniqueKeysOf puts a unique index on
    // it, so each code may appear only once.
    Table t{u"utilconfgeral"_s,
            {identity(), text(u"utilizador"_s, 10), text(u"armazem"_s, 10), text(u"caixa"_s, 10),
             text(u"tipofac"_s, 10), smallint(u"NaoLancLocZero"_s), text(u"docaberto"_s, 10),
             text(u"MensagCli"_s, 255), text(u"Mensagfor"_s, 255), text(u"Mensagpro"_s, 255),
             text(u"MensagproPMC"_s, 255)},
            {}};
    t.rows = {
        {u"01"_s, u"1"_s, u"CX1"_s, u"FT"_s, num(0), u"FT"_s, kNull, kNull, kNull, kNull},
        {u"02"_s, u"1"_s, u"CX1"_s, u"FS"_s, num(0), u"FT"_s, u"Verifique o limite de crédito do cliente."_s,
         u"Confirme as condições de pagamento do fornecedor."_s, u"Produto sem stock disponível."_s,
         u"Preço de venda acima do PVP máximo."_s},
        {u"03"_s, u"2"_s, u"CX2"_s, u"FT"_s, num(1), u"GR"_s, kNull, kNull, u"Produto sem stock disponível."_s,
         kNull},
    };
    return t;
}

// Columns are Codigo, Descricao and linha2 to linha7, eight insert columns in all. Each row
// supplies code, description, heading (linha2), the four address lines (linha3 to linha6) and
// "Armazém N" (linha7). The address must therefore have exactly four lines for the row to fit.
Table armazens(const Company& company)
{
    Table t{u"Armazens"_s, {identity(), text(u"Codigo"_s, 10), text(u"Descricao"_s, 60)}, {}};
    for (int i = 2; i <= 7; ++i)
        t.columns.append(text(u"linha%1"_s.arg(i), 60));
    // The unconfigured company has no name, so its warehouses still show a heading.
    const QString heading = company.name.isEmpty() ? u"Empresa por configurar"_s : company.name;
    const CodeList warehouses = {
        {u"1"_s, u"Loja"_s},
        {u"2"_s, u"Armazém de Reserva"_s},
        {u"3"_s, u"Robot de Dispensa"_s},
        {u"4"_s, u"Posto de Atendimento Móvel"_s},
    };
    for (const auto& [code, description] : warehouses) {
        QVariantList row{code, description, heading};
        for (const QString& line : company.address)
            row.append(line);
        row.append(u"Armazém "_s + code);
        t.rows.append(row);
    }
    return t;
}

Table tabTipoMov()
{
    // The identity column is spelled Numregisto here, unlike the NumRegisto default of the other
    // tables.
    Table t{u"TabTipoMov"_s,
            {identity(u"Numregisto"_s), text(u"Codigo"_s, 10), text(u"Descricao"_s, 60), text(u"Modulo"_s, 5),
             text(u"AfectaCli"_s, 5), text(u"AfectaFor"_s, 5), text(u"AfectaSTK"_s, 5),
             text(u"AfectaCAIXA"_s, 5), text(u"AfectaBan"_s, 5)},
            {}};
    // Modules: FC client invoicing, ST stock, FF suppliers, CX cash. Only FC and
    // ST types that add to ("S+") or take from ("S-") stock are export types.
    t.rows = {
        {u"FT"_s, u"Factura"_s, u"FC"_s, u"C+"_s, u"N"_s, u"S-"_s, u"N"_s, u"N"_s},
        {u"FS"_s, u"Factura Simplificada"_s, u"FC"_s, u"N"_s, u"N"_s, u"S-"_s, u"X+"_s, u"N"_s},
        {u"VD"_s, u"Venda a Dinheiro"_s, u"FC"_s, u"N"_s, u"N"_s, u"S-"_s, u"X+"_s, u"N"_s},
        {u"NC"_s, u"Nota de Crédito"_s, u"FC"_s, u"C-"_s, u"N"_s, u"S+"_s, u"N"_s, u"N"_s},
        {u"GR"_s, u"Guia de Remessa"_s, u"FC"_s, u"N"_s, u"N"_s, u"S-"_s, u"N"_s, u"N"_s},
        {u"GD"_s, u"Guia de Devolução de Cliente"_s, u"FC"_s, u"N"_s, u"N"_s, u"S+"_s, u"N"_s, u"N"_s},
        {u"ORC"_s, u"Orçamento"_s, u"FC"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s},
        {u"REC"_s, u"Recibo"_s, u"FC"_s, u"C-"_s, u"N"_s, u"N"_s, u"X+"_s, u"N"_s},
        {u"ES"_s, u"Entrada de Stock"_s, u"ST"_s, u"N"_s, u"N"_s, u"S+"_s, u"N"_s, u"N"_s},
        {u"SS"_s, u"Saída de Stock"_s, u"ST"_s, u"N"_s, u"N"_s, u"S-"_s, u"N"_s, u"N"_s},
        {u"QB"_s, u"Quebras e Validades"_s, u"ST"_s, u"N"_s, u"N"_s, u"S-"_s, u"N"_s, u"N"_s},
        {u"INV"_s, u"Inventário"_s, u"ST"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s},
        {u"TRF"_s, u"Transferência entre Armazéns"_s, u"ST"_s, u"N"_s, u"N"_s, kNull, u"N"_s, u"N"_s},
        {u"VFA"_s, u"Factura de Fornecedor"_s, u"FF"_s, u"N"_s, u"F+"_s, u"S+"_s, u"N"_s, u"N"_s},
        {u"DVF"_s, u"Devolução a Fornecedor"_s, u"FF"_s, u"N"_s, u"F-"_s, u"S-"_s, u"N"_s, u"N"_s},
        {u"ENC"_s, u"Encomenda a Fornecedor"_s, u"FF"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s},
        {u"CXE"_s, u"Entrada de Caixa"_s, u"CX"_s, u"N"_s, u"N"_s, u"N"_s, u"X+"_s, u"N"_s},
        {u"DEP"_s, u"Depósito Bancário"_s, u"CX"_s, u"N"_s, u"N"_s, u"N"_s, u"X-"_s, u"B+"_s},
    };
    return t;
}

// ---- Products ----------------------------------------------------------------

// A dose and pharmaceutical form, and the product subfamily it belongs to.
struct Presentation {
    // Text appended after the substance name in the product description, for example "500 mg
    // Comprimidos".
    QString text;
    QString subfamily;
};

// presentations must not be empty, and family must be a productFamilies code, or the product gets
// an empty Grupo.
struct Medicine {
    QString substance;
    QString family;
    QList<Presentation> presentations;
};

// variants must not be empty, since produtos picks one to finish the description.
struct Article {
    QString name;
    QString family;
    QString subfamily;
    QStringList variants;
};

// Tablets and capsules go to the COMP and CAPS subfamilies, the only ones produtos adds a pack
// size to.
Presentation tablets(const QString& dose) { return {dose + u" Comprimidos"_s, u"COMP"_s}; }
Presentation capsules(const QString& dose) { return {dose + u" Cápsulas"_s, u"CAPS"_s}; }
// The caller passes the whole dose and form, because oral forms vary (syrup, suspension,
// solution).
Presentation oral(const QString& doseAndForm) { return {doseAndForm, u"SOL"_s}; }

// Picked with 65% probability per product, giving one of these substances and one of its
// presentations.
const QList<Medicine>& medicines()
{
    static const QList<Medicine> list = {
        {u"Paracetamol"_s, u"ANALG"_s,
         {tablets(u"500 mg"_s), tablets(u"1000 mg"_s), oral(u"40 mg/ml Solução Oral"_s)}},
        {u"Ibuprofeno"_s, u"ANALG"_s,
         {tablets(u"200 mg"_s), tablets(u"400 mg"_s), tablets(u"600 mg"_s), oral(u"20 mg/ml Suspensão Oral"_s)}},
        {u"Ácido Acetilsalicílico"_s, u"ANALG"_s, {tablets(u"100 mg"_s), tablets(u"500 mg"_s)}},
        {u"Diclofenac"_s, u"ANALG"_s, {tablets(u"50 mg"_s), {u"10 mg/g Gel"_s, u"CREM"_s}}},
        {u"Naproxeno"_s, u"ANALG"_s, {tablets(u"250 mg"_s), tablets(u"500 mg"_s)}},
        {u"Loratadina"_s, u"ALERG"_s, {tablets(u"10 mg"_s), oral(u"1 mg/ml Xarope"_s)}},
        {u"Cetirizina"_s, u"ALERG"_s, {tablets(u"10 mg"_s), {u"10 mg/ml Gotas Orais"_s, u"GOTA"_s}}},
        {u"Bromexina"_s, u"GRIPE"_s, {tablets(u"8 mg"_s), oral(u"0,8 mg/ml Xarope"_s)}},
        {u"Acetilcisteína"_s, u"GRIPE"_s,
         {{u"600 mg Comprimidos Efervescentes"_s, u"COMP"_s}, oral(u"20 mg/ml Xarope"_s)}},
        {u"Amoxicilina + Ác. Clavulânico"_s, u"ANTI"_s,
         {tablets(u"875 mg + 125 mg"_s), oral(u"250 mg + 62,5 mg/5 ml Suspensão"_s)}},
        {u"Azitromicina"_s, u"ANTI"_s, {tablets(u"500 mg"_s), oral(u"40 mg/ml Suspensão Oral"_s)}},
        {u"Fluconazol"_s, u"ANTI"_s, {capsules(u"50 mg"_s), capsules(u"150 mg"_s)}},
        {u"Sinvastatina"_s, u"CARD"_s, {tablets(u"10 mg"_s), tablets(u"20 mg"_s), tablets(u"40 mg"_s)}},
        {u"Atorvastatina"_s, u"CARD"_s, {tablets(u"10 mg"_s), tablets(u"20 mg"_s), tablets(u"40 mg"_s)}},
        {u"Losartan"_s, u"CARD"_s, {tablets(u"50 mg"_s), tablets(u"100 mg"_s)}},
        {u"Amlodipina"_s, u"CARD"_s, {tablets(u"5 mg"_s), tablets(u"10 mg"_s)}},
        {u"Bisoprolol"_s, u"CARD"_s, {tablets(u"2,5 mg"_s), tablets(u"5 mg"_s), tablets(u"10 mg"_s)}},
        {u"Clopidogrel"_s, u"CARD"_s, {tablets(u"75 mg"_s)}},
        {u"Omeprazol"_s, u"DIGE"_s, {capsules(u"20 mg"_s), capsules(u"40 mg"_s)}},
        {u"Pantoprazol"_s, u"DIGE"_s, {tablets(u"20 mg"_s), tablets(u"40 mg"_s)}},
        {u"Metoclopramida"_s, u"DIGE"_s, {tablets(u"10 mg"_s), oral(u"1 mg/ml Solução Oral"_s)}},
        {u"Metformina"_s, u"ENDO"_s, {tablets(u"500 mg"_s), tablets(u"850 mg"_s), tablets(u"1000 mg"_s)}},
        {u"Levotiroxina Sódica"_s, u"ENDO"_s, {tablets(u"50 µg"_s), tablets(u"100 µg"_s)}},
        {u"Salbutamol"_s, u"RESP"_s, {{u"100 µg/dose Suspensão para Inalação"_s, u"INAL"_s}}},
        {u"Budesonida"_s, u"RESP"_s, {{u"200 µg/dose Pó para Inalação"_s, u"INAL"_s}}},
        {u"Sertralina"_s, u"SNC"_s, {tablets(u"50 mg"_s), tablets(u"100 mg"_s)}},
        {u"Alprazolam"_s, u"SNC"_s, {tablets(u"0,25 mg"_s), tablets(u"0,5 mg"_s), tablets(u"1 mg"_s)}},
        {u"Diazepam"_s, u"SNC"_s, {tablets(u"5 mg"_s), tablets(u"10 mg"_s)}},
    };
    return list;
}

// Used for the remaining 35% of products. These are never flagged as medicines.
const QList<Article>& articles()
{
    static const QList<Article> list = {
        {u"Creme Hidratante Rosto"_s, u"CORPO"_s, u"CREM"_s, {u"50 ml"_s}},
        {u"Loção Corporal Pele Atópica"_s, u"CORPO"_s, u"CREM"_s, {u"200 ml"_s, u"400 ml"_s}},
        {u"Gel de Banho Suave"_s, u"CORPO"_s, u"HIG"_s, {u"250 ml"_s, u"500 ml"_s}},
        {u"Champô Anticaspa"_s, u"CAPIL"_s, u"HIG"_s, {u"200 ml"_s}},
        {u"Loção Antiqueda"_s, u"CAPIL"_s, u"CREM"_s, {u"100 ml"_s}},
        {u"Protector Solar FPS 50+"_s, u"SOLAR"_s, u"CREM"_s, {u"50 ml"_s, u"200 ml"_s}},
        {u"Pasta Dentífrica Gengivas Sensíveis"_s, u"ORAL"_s, u"HIG"_s, {u"75 ml"_s}},
        {u"Escova de Dentes Macia"_s, u"ORAL"_s, u"ACES"_s, {u"Adulto"_s, u"Criança"_s}},
        {u"Elixir Bucal sem Álcool"_s, u"ORAL"_s, u"HIG"_s, {u"500 ml"_s}},
        {u"Fralda Infantil"_s, u"INFAN"_s, u"HIG"_s, {u"T2 x 40"_s, u"T3 x 36"_s, u"T4 x 30"_s}},
        {u"Biberão Anticólicas"_s, u"INFAN"_s, u"ACES"_s, {u"150 ml"_s, u"260 ml"_s}},
        {u"Leite de Transição"_s, u"INFAN"_s, u"ALIM"_s, {u"800 g"_s}},
        {u"Meia de Compressão"_s, u"ORTOP"_s, u"ACES"_s, {u"Tam. S"_s, u"Tam. M"_s, u"Tam. L"_s}},
        {u"Joelheira Elástica"_s, u"ORTOP"_s, u"ACES"_s, {u"Tam. M"_s, u"Tam. L"_s}},
        {u"Compressas Esterilizadas"_s, u"PENSO"_s, u"ACES"_s, {u"10 x 10 cm x 25"_s}},
        {u"Penso Rápido Sortido"_s, u"PENSO"_s, u"ACES"_s, {u"x 20"_s}},
        {u"Multivitamínico Sénior"_s, u"VITAM"_s, u"COMP"_s, {u"x 30"_s, u"x 60"_s}},
        {u"Magnésio + Vitamina B6"_s, u"VITAM"_s, u"COMP"_s, {u"x 30"_s}},
        {u"Ómega 3 Concentrado"_s, u"VITAM"_s, u"CAPS"_s, {u"x 60"_s}},
        {u"Antiparasitário Cão Médio"_s, u"VETER"_s, u"GOTA"_s, {u"3 pipetas"_s}},
        {u"Coleira Antipulgas Gato"_s, u"VETER"_s, u"ACES"_s, {u"35 cm"_s}},
    };
    return list;
}

// Linear search over the families. An unknown code returns an empty string rather than failing.
QString familyGroup(const QString& family)
{
    for (const Family& f : productFamilies()) {
        if (f.code == family)
            return f.group;
    }
    return {};
}

// A situation code, mostly active.
QString pickSituation(Random& random)
{
    // Uses one draw: 0 to 89 gives A (90%), 90 to 94 gives I, 95 to 97 gives S, and 98 to 99 gives
    // D.
    const int r = random.below(100);
    if (r < 90)
        return u"A"_s;
    if (r < 95)
        return u"I"_s;
    if (r < 98)
        return u"S"_s;
    return u"D"_s;
}

// Index 0 gives "1000001", so 3000 products run from 1000001 to 1003000. kelEquivalenPro relies on
// the same mapping to point at products.
QString productCode(int index) { return QString::number(1000001 + index); }

Table produtos(const Company& company, Random& random)
{
    Table t{u"Produtos"_s,
            {identity(), text(u"Codigo"_s, 15), text(u"Descricao"_s, 100), text(u"Grupo"_s, 10),
             text(u"Familia"_s, 10), text(u"SubFamilia"_s, 10), text(u"Situacao"_s, 10),
             text(u"ForneceExterno"_s, 10), text(u"VendedorHabitual"_s, 10), smallint(u"Medicamento"_s)},
            {}};
    // Appended only to tablet and capsule descriptions.
    const QStringList packs = {u"x 10"_s, u"x 20"_s, u"x 30"_s, u"x 60"_s};
    // Built from salesmen() so that the counter code 99 can also be drawn for products.
    const QList<QString> salesmanCodes = [] {
        QList<QString> codes;
        for (const auto& [code, name] : salesmen())
            codes.append(code);
        return codes;
    }();

    // The number of draws per product varies with the branch taken and with whether a pack is
    // picked. Changing any draw here therefore changes every later product and every client.
    for (int i = 0; i < company.products; ++i) {
        QString description;
        QString family;
        QString subfamily;
        bool medicine = false;
        // For example, a medicine row might read "Paracetamol 500 mg Comprimidos x 20 Genérico",
        // with family ANALG and subfamily COMP.
        if (random.percent(65)) {
            const Medicine& m = random.pick(medicines());
            const Presentation& p = random.pick(m.presentations);
            description = m.substance + u' ' + p.text;
            if (p.subfamily == u"COMP"_s || p.subfamily == u"CAPS"_s)
                description += u' ' + random.pick(packs);
            if (random.percent(30))
                description += u" Genérico"_s;
            family = m.family;
            subfamily = p.subfamily;
            medicine = true;
        } else {
            const Article& a = random.pick(articles());
            description = a.name + u' ' + random.pick(a.variants);
            family = a.family;
            subfamily = a.subfamily;
        }
        // The supplier is taken from the suppliers list by code only, such as "000003".
        const QString supplier = random.pick(suppliers()).first;
        // About one product in five has no usual salesman.
        const QVariant salesman = random.percent(80) ? QVariant(random.pick(salesmanCodes)) : kNull;
        // One product without a description, as old ERP rows sometimes are.
        const QVariant shownDescription = i == 17 ? kNull : QVariant(description);
        // Values follow insertColumns: Codigo, Descricao, Grupo, Familia, SubFamilia, Situacao,
        // ForneceExterno, VendedorHabitual, Medicamento. Situacao is drawn after the supplier and
        // salesman.
        t.rows.append({productCode(i), shownDescription, familyGroup(family), family, subfamily,
                       pickSituation(random), supplier, salesman, num(medicine ? 1 : 0)});
    }
    return t;
}

// The older equivalence table: internal code to national code. It holds one
// internal code twice and one row without a national code, as real ones do.
Table kelEquivalenPro(const Company& company, Random& random)
{
    // These draws come from the company's Random before produtos and clientes, because company()
    // builds this table first.
    Table t{u"KelEquivalenPro"_s, {identity(), text(u"CodigoInterno"_s, 15), text(u"CodigoNacional"_s, 15)}, {}};
    // The count is capped by the number of products, so no row can point past the last product
    // code.
    const int count = std::min(company.equivalences, company.products);
    // Spreads the mapped products evenly. With 40 equivalences over 3000 products, step is 75 and
    // products 0, 75, …, 2925 are mapped. When the count is 0, the table stays empty and step is
    // unused.
    const int step = count > 0 ? std::max(1, company.products / count) : 1;
    for (int i = 0; i < count; ++i) {
        // The national code ranges from 5000000 to 9999998, always seven digits.
        const QString national = QString::number(5000000 + random.below(4999999));
        t.rows.append({productCode(i * step), national});
    }
    if (count >= 2) {
        // Product 0 gets a second row with a fresh national code, so the internal code appears
        // twice.
        t.rows.append({productCode(0), QString::number(5000000 + random.below(4999999))});
        // A product between two mapped ones, when there is room for one.
        const int unmapped = step > 1 ? step / 2 : std::min(count, company.products - 1);
        t.rows.append({productCode(unmapped), kNull});
    }
    return t;
}

// ---- Clients -----------------------------------------------------------------

// Two different names of a list, as "first second".
QString twoOf(Random& random, const QStringList& names)
{
    // Needs at least two names. Adding 1 plus a draw below n − 1 makes second always differ from
    // first. For example, with n = 10 and first = 9, a draw of 0 gives second = 0.
    const int n = static_cast<int>(names.size());
    const int first = random.below(n);
    const int second = (first + 1 + random.below(n - 1)) % n;
    return names.at(first) + u' ' + names.at(second);
}

Table clientes(const Company& company, Random& random)
{
    // Values follow Codigo, Descricao, Grupo, Familia (region), SubFamilia (district), Situacao
    // and Vendedor.
    Table t{u"Clientes"_s,
            {identity(), text(u"Codigo"_s, 10), text(u"Descricao"_s, 100), text(u"Grupo"_s, 10),
             text(u"Familia"_s, 10), text(u"SubFamilia"_s, 10), text(u"Situacao"_s, 10),
             text(u"Vendedor"_s, 10)},
            {}};
    const QStringList men = {u"João"_s,  u"José"_s,  u"António"_s, u"Manuel"_s, u"Francisco"_s,
                             u"Luís"_s,  u"Rui"_s,   u"Pedro"_s,   u"Tiago"_s,  u"Gonçalo"_s};
    const QStringList women = {u"Maria"_s, u"Ana"_s,      u"Inês"_s,   u"Mariana"_s, u"Beatriz"_s,
                               u"Sofia"_s, u"Conceição"_s, u"Fátima"_s, u"Lúcia"_s,   u"Teresa"_s};
    const QStringList surnames = {
        u"Silva"_s,  u"Santos"_s,   u"Ferreira"_s, u"Pereira"_s, u"Oliveira"_s, u"Costa"_s,
        u"Rodrigues"_s, u"Martins"_s, u"Jesus"_s,  u"Sousa"_s,   u"Gonçalves"_s, u"Gomes"_s,
        u"Lopes"_s,  u"Marques"_s,  u"Simões"_s,   u"Araújo"_s,  u"Magalhães"_s, u"Sá"_s,
        u"Brandão"_s, u"Sant'Ana"_s, u"Loureiro"_s, u"Conceição"_s,
    };
    const QList<std::pair<QString, QStringList>> institutions = {
        {u"FARM"_s,
         {u"Farmácia Santo António"_s, u"Farmácia da Boavista"_s, u"Farmácia Sá da Bandeira"_s,
          u"Farmácia Moderna de Gaia"_s, u"Farmácia do Bonfim"_s, u"Farmácia Sant'Ana"_s}},
        {u"CLIN"_s,
         {u"Clínica Médica da Foz, Lda."_s, u"Clínica Dentária do Marquês, Lda."_s,
          u"Centro Hospitalar Senhora da Hora"_s}},
        {u"INST"_s,
         {u"Lar de São José"_s, u"Santa Casa da Misericórdia de Valongo"_s,
          u"Associação Humanitária dos Bombeiros Voluntários de Ermesinde"_s}},
        {u"EMP"_s,
         {u"Drogaria d'Aldeia, Lda."_s, u"Ginásio Corpo São, Unipessoal, Lda."_s,
          u"Têxteis Gonçalves & Irmão, S.A."_s}},
    };
    // Clients never get the counter code 99.
    const QList<QString> salesmanCodes = {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s};

    for (int i = 0; i < company.clients; ++i) {
        QString group;
        QString name;
        // 85% of clients are individuals named from two first names and two different surnames,
        // for example "Ana Inês Costa Lopes".
        if (random.percent(85)) {
            group = u"PART"_s;
            const QStringList& firstNames = random.percent(50) ? women : men;
            const QStringList parts = {twoOf(random, firstNames), twoOf(random, surnames)};
            name = parts.join(u' ');
        } else {
            // The institution's group code comes from the same pair as its name, so a name always
            // matches its group.
            const auto& [code, names] = random.pick(institutions);
            group = code;
            name = random.pick(names);
        }
        // Most clients live near the company, in the Porto district.
        const Family& district = random.percent(70) ? clientSubfamilies().at(9) : random.pick(clientSubfamilies());
        // 92% active; the rest split evenly between B and I.
        const QString situation = random.percent(92) ? u"A"_s : (random.percent(50) ? u"B"_s : u"I"_s);
        const QVariant salesman = random.percent(75) ? QVariant(random.pick(salesmanCodes)) : kNull;
        // Codes are six-digit, zero-padded and one-based, so i = 0 gives "000001".
        t.rows.append({u"%1"_s.arg(i + 1, 6, 10, QChar(u'0')), name, group, district.group, district.code,
                       situation, salesman});
    }
    // Wholesalers that supply the company and buy from it, after the
    // clients above (the client classification tells them from pharmacies).
    const QStringList wholesalers = {
        u"Distribuidora Farmacêutica do Norte, S.A."_s,
        u"Cooperativa de Farmacêuticos do Porto, C.R.L."_s,
        u"Armazém de Medicamentos do Douro, Lda."_s,
    };
    // Wholesaler codes continue after the drawn clients. With 300 clients they are 000301 to
    // 000303. They use no draws, so they never shift other rows.
    for (int w = 0; w < wholesalers.size(); ++w) {
        t.rows.append({u"%1"_s.arg(company.clients + 1 + w, 6, 10, QChar(u'0')), wholesalers.at(w), u"EMP"_s,
                       u"NORTE"_s, u"PRT"_s, u"A"_s, kNull});
    }
    return t;
}

Database company(const Company& c, const QString& login)
{
    // Elements of a braced initializer list are evaluated left to right, so draws run from
    // kelEquivalenPro through produtos to clientes in the listed order.
    Random random(c.seed);
    // Every company starts as granted. demoContent revokes the grant for the third one afterwards.
    Database db{c.database, true, {}};
    db.tables = {
        paramGeral(c),
        utilizador(login),
        utilConfGeral(),
        armazens(c),
        kelEquivalenPro(c, random),
        codeTable(u"TabGrupoPro"_s, 10, 60, productGroups()),
        [] {
            // TabFamPro stores only code and description; the family's group is dropped here.
            CodeList rows;
            for (const Family& f : productFamilies())
                rows.append({f.code, f.description});
            return codeTable(u"TabFamPro"_s, 10, 60, rows);
        }(),
        codeTable(u"TabSubFamPro"_s, 10, 60, productSubfamilies()),
        codeTable(u"TabSituacao"_s, 10, 60, situations()),
        codeTable(u"Fornece"_s, 10, 100, suppliers()),
        codeTable(u"TabVendedor"_s, 10, 60, salesmen()),
        codeTable(u"TabGrupoCli"_s, 10, 60, clientGroups()),
        codeTable(u"TabFamCli"_s, 10, 60, clientFamilies()),
        [] {
            // TabSubFamCli likewise drops each district's region.
            CodeList rows;
            for (const Family& f : clientSubfamilies())
                rows.append({f.code, f.description});
            return codeTable(u"TabSubFamCli"_s, 10, 60, rows);
        }(),
        tabTipoMov(),
        produtos(c, random),
        clientes(c, random),
    };
    addErpRulesData(db);
    // A two-row list table, the smallest the combo loaders read.
    db.tables.append(codeTable(u"TabSexo"_s, 1, 20, {{u"F"_s, u"Feminino"_s}, {u"M"_s, u"Masculino"_s}}));
    addErpChecksData(db);
    return db;
}


// ---- Companion products' settings ------------------------------------------

// The server of the companion settings: the machine's own, which on the
// embedded server is the folder the session is connected to.
const QString kCompanionServer = u"(local)"_s;

// The stored form of the sibling products' passwords (the program's keyless
// transform): each ANSI code complemented, its halves exchanged.
QString keylessForm(const QString& password)
{
    // The password goes through the code page to get single bytes. Each byte is complemented and
    // then has its high and low four bits exchanged. For example, 0x41 becomes 0xBE and then 0xEB.
    QByteArray bytes = codepage::toBytes(password);
    for (char& byte : bytes) {
        const auto flipped = static_cast<quint8>(~static_cast<quint8>(byte));
        // The shift is done in int; the cast to quint8 drops the bits above the low byte.
        byte = static_cast<char>(static_cast<quint8>((flipped << 4) | (flipped >> 4)));
    }
    // The transformed bytes are read back through the same code page, so the text holds one
    // character per byte.
    return codepage::toText(bytes);
}

// ParamGeral's accounting (POC and SNC) and sibling-product columns, the
// Talvoria_Config and Jostra tables. A configured company points every
// product at the demo server itself: the accounting and sibling companies
// are Arquivo2019, Jostra's company is Brelo0001.
void addCompanionSettings(Database& company, const QString& login, const QString& password)
{
    // Only the first ParamGeral is handled. A company without one gets neither the new columns nor
    // the two extra tables.
    for (Table& t : company.tables) {
        if (t.name != u"ParamGeral"_s)
            continue;
        // The accounting columns store the password as given, while the sibling-product columns
        // and both extra tables store this transformed form.
        const QString hidden = keylessForm(password);
        const QList<std::pair<Column, QVariant>> columns = {
            {text(u"Server"_s, 50), kCompanionServer},      {text(u"empresa"_s, 50), u"Arquivo2019"_s},
            {text(u"Login"_s, 50), login},                  {text(u"Password"_s, 50), password},
            {text(u"ContabAutenticaSQL"_s, 3), u"SQL"_s},   {text(u"ServerSNC"_s, 50), kCompanionServer},
            {text(u"empresaSNC"_s, 50), u"Arquivo2019"_s},  {text(u"LoginSNC"_s, 50), login},
            {text(u"PasswordSNC"_s, 50), password},         {text(u"ContabAutenticaSQLSNC"_s, 3), u"SQL"_s},
            {text(u"Kiravo_Server"_s, 50), kCompanionServer}, {text(u"Kiravo_Empresa"_s, 50), u"Arquivo2019"_s},
            {text(u"Kiravo_Login"_s, 50), login},           {text(u"Kiravo_Password"_s, 50), hidden},
            {text(u"Tembrisa_Server"_s, 50), kCompanionServer},
            {text(u"Tembrisa_Empresa"_s, 50), u"Arquivo2019"_s},
            {text(u"Tembrisa_Login"_s, 50), login},         {text(u"Tembrisa_Password"_s, 50), hidden},
        };
        // Each new column gets its value appended to every existing row, keeping rows aligned with
        // insertColumns. A company with no ParamGeral row gains only the columns.
        for (const auto& [column, value] : columns) {
            t.columns.append(column);
            for (QVariantList& row : t.rows)
                row.append(value);
        }
        // Presence of the ParamGeral row, set by paramGeral from company.name, decides whether the
        // two tables get a row.
        const bool configured = !t.rows.isEmpty();
        Table talvoria{u"Talvoria_Config"_s,
                       {identity(), text(u"Codigo"_s, 4), text(u"CodigoSEDE"_s, 4), text(u"Servidor"_s, 50),
                        text(u"Login"_s, 50), text(u"Password"_s, 50)},
                       {}};
        Table jostraTable{u"Jostra"_s,
                          {identity(), text(u"Servidor"_s, 50), text(u"Empresa"_s, 4), text(u"Utilizador"_s, 50),
                           text(u"Password"_s, 50)},
                          {}};
        // The tables are always added but are left empty for an unconfigured company.
        if (configured) {
            talvoria.rows.append({u"ZQ01"_s, u"SE01"_s, kCompanionServer, login, hidden});
            jostraTable.rows.append({kCompanionServer, u"0001"_s, login, hidden});
        }
        company.tables.append(talvoria);
        company.tables.append(jostraTable);
        // The tables were just appended to company.tables, which the range-for is walking.
        // Appending can reallocate the list, so the loop must not continue.
        return;
    }
}

} // namespace

// The three companies differ in seed and size. The configured one takes its product count from
// options and gets 300 clients and 40 equivalences. The unconfigured one gets 25 products, 10
// clients and no equivalences. The refused one gets 40 products, 15 clients and 5 equivalences.
ServerContent demoContent(const DemoOptions& options)
{
    const Company configured{
        u"Mestrano0001"_s,
        u"Farmácia Central do Porto, Lda."_s,
        {u"Rua de Santa Catarina, 1234"_s, u"4000-447 Porto"_s, u"Telef. 222 000 111"_s,
         u"Contribuinte n.º 501 234 567"_s},
        20260101u,
        options.products,
        300,
        40,
    };
    const Company unconfigured{
        u"Mestrano0002"_s,
        {},
        {u"Avenida da República, 88"_s, u"4430-190 Vila Nova de Gaia"_s, u"Telef. 223 456 789"_s,
         u"Contribuinte n.º 509 876 543"_s},
        20260102u,
        25,
        10,
        0,
    };
    const Company refused{
        u"Mestrano0003"_s,
        u"Farmácia Avenida de Braga, Lda."_s,
        {u"Avenida da Liberdade, 45"_s, u"4710-251 Braga"_s, u"Telef. 253 111 222"_s,
         u"Contribuinte n.º 507 111 333"_s},
        20260103u,
        40,
        15,
        5,
    };

    // Databases are listed in the order they are appended below.
    ServerContent content{options.login, options.password, {}};
    content.databases.append(company(configured, options.login));
    content.databases.append(company(unconfigured, options.login));
    // Built like the others, then marked as not granted, so it stays registered while the login
    // may not open it.
    Database third = company(refused, options.login);
    third.granted = false;
    content.databases.append(third);
    // Arquivo2019 has no tables and is skipped by the prefix test below.
    content.databases.append(Database{u"Arquivo2019"_s, true, {}});

    // The companion products' settings and databases.
    for (Database& database : content.databases) {
        // Each Mestrano company goes through addCompanionSettings, including the refused one.
        if (database.name.startsWith(u"Mestrano"_s))
            addCompanionSettings(database, content.login, content.password);
    }
    // These two databases are added empty, after the loop, so they get no companion settings.
    content.databases.append(Database{u"Talvoria"_s, true, {}});
    content.databases.append(Database{u"Brelo0001"_s, true, {}});
    return content;
}

// Table names are matched exactly and case-sensitively, so "utilconfgeral" must be lower case to
// match the table built above. Any other table name gets an empty list, meaning no unique index.
// Each key is an index name and its column list.
QList<UniqueKey> uniqueKeysOf(const QString& table)
{
    // The ERP looks products, clients and works types up by code, a works
    // order by its number and a user's settings by the user, one row each.
    if (table == u"Produtos"_s)
        return {{u"IX_Produtos_Codigo"_s, {u"Codigo"_s}}};
    if (table == u"Clientes"_s)
        return {{u"IX_Clientes_Codigo"_s, {u"Codigo"_s}}};
    if (table == u"Obras"_s)
        return {{u"IX_Obras_NumObra"_s, {u"NumObra"_s}}};
    if (table == u"TabTipoObra"_s)
        return {{u"IX_TabTipoObra_Codigo"_s, {u"Codigo"_s}}};
    if (table == u"utilconfgeral"_s)
        return {{u"IX_utilconfgeral_utilizador"_s, {u"utilizador"_s}}};
    return {};
}

} // namespace lv::demo
