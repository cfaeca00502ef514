#include "session/Pelk.h"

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

} // namespace
