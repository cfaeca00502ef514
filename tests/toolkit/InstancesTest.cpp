#include "toolkit/Pelk.h"
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Instances, EachHelperHasOneProgramWideInstance)
{
    EXPECT_EQ(&gQDiv(), &gQDiv());
    EXPECT_EQ(&gPelk(), &gPelk());
    EXPECT_EQ(gQDiv().MesesStr(3), u"Março"_s);
    lv::PelkToolkit& part = gPelk();
    EXPECT_EQ(part.ConverteHora_Minutos(u"01:01"_s), 61);
}

} // namespace
