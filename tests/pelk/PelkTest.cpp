#include "pelk/Pelk.h"

#include "toolkit/ListViewModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Pelk, OneProgramWideInstanceCarriesEveryPart)
{
    EXPECT_EQ(&gPelk(), &gPelk());
    lv::PelkToolkit& toolkit = gPelk();
    lv::PelkSession& session = gPelk();
    EXPECT_EQ(toolkit.ConverteHora_Minutos(u"01:01"_s), 61);
    lv::db::Connection* none = nullptr;
    // A blank server is refused quietly, leaving the variable as it was.
    EXPECT_FALSE(session.Abre_Connexao(none, u"  "_s, u"master"_s, u"x"_s, u"y"_s, QString(), QString()));
    EXPECT_EQ(none, nullptr);
}

// The windows below the assembly sort through gPelkToolkit(): a click there
// and a click through gPelk() flip the one direction of the run.
TEST(Pelk, SortsInOneRunWithTheToolkitPartOfTheLowerLibraries)
{
    lv::ListViewModel list;
    gPelk().Cria_lvwLISTA(list, u"Nome,1000/"_s);
    list.addItem(u"b"_s);
    list.addItem(u"a"_s);

    gPelk().OrdenaLista(list, 1);
    const lv::ListSortOrder first = list.SortOrder();
    lv::gPelkToolkit().OrdenaLista(list, 1);
    EXPECT_NE(list.SortOrder(), first);
    gPelk().OrdenaLista(list, 1);
    EXPECT_EQ(list.SortOrder(), first);
}

} // namespace
