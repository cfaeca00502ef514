/*
 * Tests PropertyBag over two stores, one in memory and one in a settings section, running the same
 * cases for each through a bool test parameter. The bag's write calls take a value and a default.
 * They store only values that differ from the default and remove the key once the value is back at
 * it. Reads match keys without regard to case, and give the default when a value is absent or
 * cannot be read.
 */
#include "controls/PropertyBag.h"

#include "platform/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using lv::Money;
using lv::controls::MemoryPropertyStore;
using lv::controls::PropertyBag;
using lv::controls::PropertyStore;
using lv::controls::SettingsPropertyStore;

namespace {

// The same rules hold for a store in memory and for a settings section.
class PropertyStores : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // For the settings store, the settings file is set to a file in this test's temporary
        // directory, and TearDown sets the path back to empty.
        if (GetParam()) {
            lv::settings::setStorePath(m_dir.filePath(u"controls.ini"_s));
            m_store = std::make_unique<SettingsPropertyStore>(u"lumivart"_s, u"frmTeste.QDatas1"_s);
        } else {
            m_store = std::make_unique<MemoryPropertyStore>();
        }
    }
    void TearDown() override { lv::settings::setStorePath(QString()); }

    QTemporaryDir m_dir;
    std::unique_ptr<PropertyStore> m_store;
};

} // namespace

TEST_P(PropertyStores, StoreOnlyValuesThatDifferFromTheirDefault)
{
    PropertyBag bag(*m_store);
    // Each of these writes equals its default, so nothing is stored. In the writes that follow, an
    // empty text differs from "." and is stored as empty, and Maximo, written with no default, is
    // stored.
    bag.writeText(u"separador"_s, u"."_s, u"."_s);
    bag.writeBool(u"Enabled"_s, true, true);
    bag.writeMoney(u"valor"_s, Money(), Money());
    EXPECT_FALSE(m_store->find(u"separador"_s));
    EXPECT_FALSE(m_store->find(u"Enabled"_s));
    EXPECT_FALSE(m_store->find(u"valor"_s));

    bag.writeText(u"separador"_s, QString(), u"."_s);
    bag.writeInt(u"Maximo"_s, 10, std::nullopt);
    bag.writeMoney(u"valor"_s, Money::parse(u"1234.5").value(), Money());
    EXPECT_EQ(m_store->find(u"separador"_s), QString()); // empty, not absent
    EXPECT_EQ(m_store->find(u"Maximo"_s), u"10"_s);
    EXPECT_EQ(bag.readMoney(u"valor"_s, Money()), Money::parse(u"1234.5").value());

    // Back to the default removes what was stored.
    bag.writeMoney(u"valor"_s, Money(), Money());
    EXPECT_FALSE(m_store->find(u"valor"_s));
}

TEST_P(PropertyStores, KeysMatchWithoutCaseAndAbsentKeysReadTheirDefault)
{
    PropertyBag bag(*m_store);
    // The key's case differs between write, read and removal; writing DATASYS at its default
    // removes the entry written as DataSys.
    bag.writeBool(u"DataSys"_s, true, false);
    bag.writeInt(u"BackCor"_s, 0x00FF00, 0xFFFFFF);
    EXPECT_TRUE(bag.readBool(u"datasys"_s, false));
    EXPECT_EQ(bag.readInt(u"BACKCOR"_s, 0), 0x00FF00);
    EXPECT_EQ(bag.readText(u"Conteudo"_s, u"x"_s), u"x"_s);
    EXPECT_EQ(bag.readInt(u"Minimo"_s, 7), 7);
    bag.writeBool(u"DATASYS"_s, false, false);
    EXPECT_FALSE(m_store->find(u"DataSys"_s));
}

TEST_P(PropertyStores, FontsRoundTripAndAnUnreadableValueReadsTheDefault)
{
    PropertyBag bag(*m_store);
    QFont font(u"Serif"_s, 14);
    font.setBold(true);
    // writeFont takes no default, and the font reads back equal under a lower-case key.
    bag.writeFont(u"Fonte"_s, font);
    EXPECT_EQ(bag.readFont(u"fonte"_s, QFont()), font);

    // Values put straight into the store that the bag cannot parse read as the default: "dois" for
    // an int and "1,5" for Money.
    m_store->put(u"Decimais"_s, u"dois"_s);
    EXPECT_EQ(bag.readInt(u"Decimais"_s, 2), 2);
    m_store->put(u"valor"_s, u"1,5"_s);
    EXPECT_EQ(bag.readMoney(u"valor"_s, Money()), Money());
}

// The name generator labels the two runs Memory and Settings.
INSTANTIATE_TEST_SUITE_P(Stores, PropertyStores, ::testing::Values(false, true),
                         [](const auto& store) { return store.param ? "Settings" : "Memory"; });
