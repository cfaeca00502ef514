/*
 * Checks how Campos_Equivalencias_str turns a field or table name into its display caption. A
 * known name gets its caption whatever its letter case. Two names, AFECTA and VENDEDOR, also match
 * as prefixes of a longer name. Any other name, including a blank one or one with extra spaces,
 * comes back exactly as passed. Each test walks a table of cases and labels each check with its
 * name, so a failure points to the entry.
 */
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Exact whole-name lookups, with any mix of letter case accepted.
TEST(CaptionDictionary, GivesTheCaptionOfANameInAnyCase)
{
    // CODPOST and CODPOSTAL share a caption, while CodigoPostal has its own, so each spelling is
    // its own key. Captions are compared character for character, as stored.
    const struct {
        QString name;
        QString caption;
    } cases[] = {
        {u"CODIGO"_s, u"Código"_s},
        {u"Codigo"_s, u"Código"_s},
        {u"codigo"_s, u"Código"_s},
        {u"CODPOST"_s, u"Código Postal"_s},
        {u"CODPOSTAL"_s, u"Código Postal"_s},
        {u"CodigoPostal"_s, u"Cód. Postal"_s},
        {u"PRECOVENDA1"_s, u"Prç Venda 1"_s},
        {u"TabGrupoCli"_s, u"Grupos de Clientes"_s},
        {u"tabgrupocli"_s, u"Grupos de Clientes"_s},
        {u"DESCONTOCOMPRA3"_s, u"Desc.Compra 3 (%)"_s},
        {u"DESPESAUNIDADEPERC"_s, u"Desp. Unidade %"_s},
        {u"STKMINIMO"_s, u"Stock Mínino"_s},
        {u"LIMITEMAXIMO"_s, u"Liminte Máximo"_s},
        {u"ACTUALIZATUDO"_s, u"Act. Preços (s/Condições)"_s},
        {u"CONTROLADATAVALIDADE_FABRICO"_s, u"Tipo de Controlo de Datas (Lotes)"_s},
        {u"PontosTiposClientes"_s, u"Pontos - Configurações por Clientes/Tipo Movimento"_s},
        {u"PDocumentos"_s, u"Configurações - Impressão de Documentos (Documentos)"_s},
        {u"TalvoriaTabPortes"_s, u"Tab. de Portes"_s},
        {u"HistorioObsCli"_s, u"Histórico - Observações de Clientes"_s},
        {u"TotalGeral"_s, u"T. Geral"_s},
        {u"ARMAZEM"_s, u"Arm."_s},
        {u"armazem"_s, u"Arm."_s},
        {u"Armazens"_s, u"Armazéns"_s},
        {u"TabVendedor"_s, u"Vendedores"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(gPelk().Campos_Equivalencias_str(c.name), c.caption);
    }
}

// AFECTA is six letters and VENDEDOR eight. A name starting with either maps to its caption; a
// name one letter short, or with the letters not at the start, comes back unchanged.
TEST(CaptionDictionary, AfectaAndVendedorMatchOnTheirLeadingCharacters)
{
    const struct {
        QString name;
        QString result;
    } cases[] = {
        {u"AFECTA"_s, u"Afectação"_s},  {u"afectacao"_s, u"Afectação"_s}, {u"AfectaDoc2"_s, u"Afectação"_s},
        {u"AFECT"_s, u"AFECT"_s}, // shorter than the six letters
        {u"VENDEDOR"_s, u"Vendedor"_s}, {u"VENDEDOR2"_s, u"Vendedor"_s},  {u"vendedores"_s, u"Vendedor"_s},
        {u"VENDEDO"_s, u"VENDEDO"_s},   {u"XAFECTA"_s, u"XAFECTA"_s}, // leading means at the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(gPelk().Campos_Equivalencias_str(c.name), c.result);
    }
}

// The name is used untrimmed, so padding blocks a match. A null QString comes back null, and a
// caption is not itself a key.
TEST(CaptionDictionary, ANameWithoutCaptionComesBackAsPassed)
{
    const QString cases[] = {u" CODIGO"_s, u"CODIGO "_s, QString(), u"semLegenda"_s, u"Código"_s};
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(gPelk().Campos_Equivalencias_str(name), name);
    }
}
