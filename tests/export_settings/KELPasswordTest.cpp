#include "export_settings/KELPassword.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The filler as the stored form shows it: the one-character password "a".
QString storedFillerOf()
{
    QString one = u"a"_s;
    const QString stored = KEL::CodificaPassword(one);
    return stored.chopped(1);
}

TEST(KELPassword, StoredFormIsThePasswordWithTheFillerReversed)
{
    const QString filler = storedFillerOf();
    ASSERT_EQ(filler.size(), 3);

    const struct {
        QString password;
        QString stored;
    } cases[] = {
        {u""_s, u""_s},
        {u"a"_s, filler + u"a"_s},
        {u"ab"_s, u"b"_s + filler + u"a"_s},
        {u"abc"_s, u"cb"_s + filler + u"a"_s},
        {u"Sé'cr~et"_s, u"te~rc'"_s + QString(u"é"_s) + filler + u"S"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        QString variable = c.password;
        EXPECT_EQ(KEL::CodificaPassword(variable), c.stored);
        EXPECT_EQ(KEL::DescodificaPassword(c.stored), c.password);
        // The caller's variable holds the filled-in text, not yet reversed.
        QString filledIn = c.stored;
        std::reverse(filledIn.begin(), filledIn.end());
        EXPECT_EQ(variable, filledIn);
    }
}

TEST(KELPassword, ReadingIgnoresWhateverFillerWasStored)
{
    const struct {
        QString stored;
        QString password;
    } cases[] = {
        {u"cbXYZa"_s, u"abc"_s},  // another program's filler
        {u"x"_s, u"x"_s},         // one to four characters give the last one
        {u"yx"_s, u"x"_s},
        {u"wxyz"_s, u"z"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(KEL::DescodificaPassword(c.stored), c.password);
    }
}

} // namespace
