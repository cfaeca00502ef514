/*
 * Checks that gQDiv returns one shared object and that MesesStr(3) gives "Março".
 */
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Instances, QDivHasOneProgramWideInstance)
{
    EXPECT_EQ(&gQDiv(), &gQDiv());
    EXPECT_EQ(gQDiv().MesesStr(3), u"Março"_s);
}

} // namespace
