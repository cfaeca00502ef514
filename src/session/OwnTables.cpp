/*
 * Holds the columns of the program's own tables as constant arrays and hands them out as spans.
 * Several tables share one array: the Produtos and Clientes tables both use kCriterionColumns, and
 * three movement tables use kMovementColumns. Editing a shared array therefore changes every table
 * that names it. kTables fixes the order in which ownTables returns the tables, and the
 * equivalence columns stay outside it, reached through equivalenciasColumns. Every column is
 * declared null, so a row can leave any column out.
 */
#include "session/OwnTables.h"

#include <array>

namespace lv::session {

namespace {

// Used by two entries of kTables; an edit here alters both tables.
constexpr std::array<OwnColumn, 2> kCriterionColumns{{
    {u"Patamar", u" varchar (20) null"},
    {u"Conteudo", u" varchar (10) null"},
}};

// The criterion columns plus a one-character Transaccao, kept as an array of its own and not built
// from kCriterionColumns.
constexpr std::array<OwnColumn, 3> kMovProduto{{
    {u"Patamar", u" varchar (20) null"},
    {u"Conteudo", u" varchar (10) null"},
    {u"Transaccao", u" varchar (1) null"},
}};

// Pedido holds up to 128 characters, Data is ten characters of text, and Processado is the only
// number column, a smallint.
constexpr std::array<OwnColumn, 3> kPedidos{{
    {u"Pedido", u" varchar (128) null"},
    {u"Data", u" varchar (10) null"},
    {u"Processado", u" smallint null"},
}};

// Data and Hora are stored as text of up to 10 characters, not as date types; Evento is text with
// no fixed length.
constexpr std::array<OwnColumn, 4> kLog{{
    {u"Utilizador", u" varchar (128) null"},
    {u"Data", u" varchar (10) null"},
    {u"Hora", u" varchar (10) null"},
    {u"Evento", u" text null"},
}};

// FTP_Passivo, FTP_Porta and DiasComparacao are smallint; the dates are ten characters of text,
// and HoraIni and HoraFim five each.
constexpr std::array<OwnColumn, 16> kConfig{{
    {u"FTP_Servidor", u" varchar (128) null"},
    {u"FTP_Login", u" varchar (128) null"},
    {u"FTP_Password", u" varchar (128) null"},
    {u"FTP_PathRead", u" varchar (128) null"},
    {u"FTP_PathWrite", u" varchar (128) null"},
    {u"FTP_Passivo", u" smallint null"},
    {u"FTP_Porta", u" smallint null"},
    {u"ZIP_Password", u" varchar (128) null"},
    {u"Pais", u" varchar (2) null"},
    {u"CodigoFonteDados", u" varchar (50) null"},
    {u"DataControlo", u" varchar (10) null"},
    {u"HoraIni", u" varchar (5) null"},
    {u"HoraFim", u" varchar (5) null"},
    {u"DataUltimaExportacao", u" varchar (10) null"},
    {u"Norvo_Password", u" text null"},
    {u"DiasComparacao", u" smallint null"},
}};

// Positional columns C1 to C15 that carry only widths; nothing here fixes their meaning.
constexpr std::array<OwnColumn, 15> kTransaProdutos{{
    {u"C1", u" varchar (50) null"},
    {u"C2", u" varchar (10) null"},
    {u"C3", u" varchar (10) null"},
    {u"C4", u" varchar (15) null"},
    {u"C5", u" varchar (50) null"},
    {u"C6", u" varchar (15) null"},
    {u"C7", u" varchar (10) null"},
    {u"C8", u" varchar (50) null"},
    {u"C9", u" varchar (50) null"},
    {u"C10", u" varchar (10) null"},
    {u"C11", u" varchar (10) null"},
    {u"C12", u" varchar (10) null"},
    {u"C13", u" varchar (10) null"},
    {u"C14", u" varchar (10) null"},
    {u"C15", u" varchar (10) null"},
}};

// Positional columns C1 to C29; C21 is the widest, at 75 characters.
constexpr std::array<OwnColumn, 29> kTransaClientes{{
    {u"C1", u" varchar (50) null"},
    {u"C2", u" varchar (10) null"},
    {u"C3", u" varchar (10) null"},
    {u"C4", u" varchar (10) null"},
    {u"C5", u" varchar (10) null"},
    {u"C6", u" varchar (10) null"},
    {u"C7", u" varchar (50) null"},
    {u"C8", u" varchar (50) null"},
    {u"C9", u" varchar (50) null"},
    {u"C10", u" varchar (50) null"},
    {u"C11", u" varchar (20) null"},
    {u"C12", u" varchar (10) null"},
    {u"C13", u" varchar (10) null"},
    {u"C14", u" varchar (50) null"},
    {u"C15", u" varchar (10) null"},
    {u"C16", u" varchar (10) null"},
    {u"C17", u" varchar (50) null"},
    {u"C18", u" varchar (50) null"},
    {u"C19", u" varchar (50) null"},
    {u"C20", u" varchar (50) null"},
    {u"C21", u" varchar (75) null"},
    {u"C22", u" varchar (10) null"},
    {u"C23", u" varchar (10) null"},
    {u"C24", u" varchar (10) null"},
    {u"C25", u" varchar (10) null"},
    {u"C26", u" varchar (15) null"},
    {u"C27", u" varchar (10) null"},
    {u"C28", u" varchar (10) null"},
    {u"C29", u" varchar (10) null"},
}};

// Starts with Data, Identifica, Tipo and a money Estado, then C1 to C14 with the same types as C1
// to C14 of kMovementColumns.
constexpr std::array<OwnColumn, 18> kTransaMovProduto{{
    {u"Data", u" varchar (10) null"},
    {u"Identifica", u" varchar (50) null"},
    {u"Tipo", u" varchar (6) null"},
    {u"Estado", u" money null"},
    {u"C1", u" varchar (50) null"},
    {u"C2", u" varchar (10) null"},
    {u"C3", u" varchar (10) null"},
    {u"C4", u" varchar (10) null"},
    {u"C5", u" varchar (10) null"},
    {u"C6", u" varchar (10) null"},
    {u"C7", u" varchar (15) null"},
    {u"C8", u" smallint null"},
    {u"C9", u" smallint null"},
    {u"C10", u" varchar (10) null"},
    {u"C11", u" money  null"},
    {u"C12", u" varchar (10) null"},
    {u"C13", u" varchar (10) null"},
    {u"C14", u" varchar (10) null"},
}};

// The columns of kTransaMovProduto without Tipo and Estado; three tables of kTables share it.
constexpr std::array<OwnColumn, 16> kMovementColumns{{
    {u"Data", u" varchar (10) null"},
    {u"Identifica", u" varchar (50) null"},
    {u"C1", u" varchar (50) null"},
    {u"C2", u" varchar (10) null"},
    {u"C3", u" varchar (10) null"},
    {u"C4", u" varchar (10) null"},
    {u"C5", u" varchar (10) null"},
    {u"C6", u" varchar (10) null"},
    {u"C7", u" varchar (15) null"},
    {u"C8", u" smallint null"},
    {u"C9", u" smallint null"},
    {u"C10", u" varchar (10) null"},
    {u"C11", u" money  null"},
    {u"C12", u" varchar (10) null"},
    {u"C13", u" varchar (10) null"},
    {u"C14", u" varchar (10) null"},
}};

// Reached only through equivalenciasColumns and never listed in kTables.
constexpr std::array<OwnColumn, 2> kEquivalenciasColumns{{
    {u"CodigoInterno", u" varchar (15) null"},
    {u"CodigoNacional", u" varchar (15) null"},
}};

// The client classification: a client code, "Farmácia" or "Armazenista",
// the joined codes of any number of movement types, and a percentage.
constexpr std::array<OwnColumn, 4> kClientesPer{{
    {u"Codigo", u" varchar (20) null"},
    {u"TipoCli", u" varchar (20) null"},
    {u"TipoMov", u" text null"},
    {u"Per", u" money null"},
}};

// Entry order is the order ownTables returns; each span refers to a static array, so the spans
// handed out stay valid for the whole program.
const std::array<OwnTable, 13> kTables{{
    {u"LUMIVART_Produtos", kCriterionColumns},
    {u"LUMIVART_MovProduto", kMovProduto},
    {u"LUMIVART_Clientes", kCriterionColumns},
    {u"LUMIVART_Pedidos", kPedidos},
    {u"LUMIVART_Log", kLog},
    {u"LUMIVART_Config", kConfig},
    {u"LUMIVART_TransaProdutos", kTransaProdutos},
    {u"LUMIVART_TransaClientes", kTransaClientes},
    {u"LUMIVART_TransaMovProduto", kTransaMovProduto},
    {u"LUMIVART_TransaMovProdutoAcumul", kMovementColumns},
    {u"LUMIVART_MovProdutoEnviado", kMovementColumns},
    {u"LUMIVART_MovProdutoEnviadoN4", kMovementColumns},
    {u"LUMIVART_ClientesPer", kClientesPer},
}};

} // namespace

std::span<const OwnTable> ownTables()
{
    // The array converts to a span over all 13 entries.
    return kTables;
}

std::span<const OwnColumn> equivalenciasColumns()
{
    return kEquivalenciasColumns;
}

} // namespace lv::session
