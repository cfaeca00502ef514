#include "TempDir.h"

#include <gtest/gtest.h>

namespace lv::test {

TempDir::TempDir()
{
    EXPECT_TRUE(m_dir.isValid()) << m_dir.errorString().toStdString();
}

} // namespace lv::test
