/*
 * Drives gQDiv()'s picture storage against a real database table. AddImagemToTable reads a file
 * into a row's image column and also shows the picture in a QLabel; GetImagemFromTable reads the
 * column back into a label. Each test gets a fresh connection with the Fotos table holding two
 * rows whose Foto is null, a temporary folder, a sink recording message boxes, and a label. Tests
 * write PNG bytes from png() to files, store them, then compare the raw column through stored()
 * and the shown pixmap. Success gives a false or invalid return; a failed store shows one box,
 * while a failed read passes without one.
 */
#include "toolkit/QDiv.h"

#include "FixtureServer.h"
#include "TempDir.h"
#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Encodes a one-colour picture, width pixels wide and 10 high, as PNG bytes in memory, so tests
// can tell pictures apart by width or by a pixel's colour.
QByteArray png(int width, QColor colour)
{
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class QDivPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                              fixture.password()));
        // The table is created anew in every SetUp, and both rows start with a null Foto, so
        // stored() gives an empty array until a store writes one.
        ASSERT_TRUE(conn.execute(u"create table Fotos (NumRegisto integer primary key, Codigo varchar(10), Foto image)"_s));
        ASSERT_TRUE(conn.execute(u"insert into Fotos (NumRegisto, Codigo) values (1, 'A'), (2, 'B')"_s));
    }

    // Gives the raw Foto bytes of the row with that NumRegisto; the tests treat an empty result as
    // a row no store has touched.
    QByteArray stored(int row)
    {
        lv::db::Recordset rs = conn.select(u"select Foto from Fotos where NumRegisto=?"_s, {row});
        return rs.value(0).toByteArray();
    }

    // Writes the bytes into the temporary folder and returns the full path; a failed open is
    // recorded as a test failure, yet the path is still returned.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    lv::test::FixtureServer fixture;
    lv::test::TempDir dir;
    lv::db::Connection conn;
    // Collects every message box raised during the test, so sink.empty() shows that no call
    // reported anything.
    lv::ScopedRecordingMessageSink sink;
    QLabel picture;
};

TEST_F(QDivPictures, StoreAPictureFileAndShowItBack)
{
    const QByteArray red = png(400, Qt::red);  // some kilobytes: more than one piece of 2048
    // The false return means success. The condition Codigo=? with B selects row 2, and the same
    // call also puts the picture into the label it is given.
    EXPECT_FALSE(gQDiv().AddImagemToTable(writeFile(u"red.png"_s, red), picture, conn, u"Fotos"_s, u"Foto"_s,
                                          u"Codigo=?"_s, {u"B"_s}));
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(stored(2), red) << "exactly the file's bytes";
    EXPECT_TRUE(stored(1).isEmpty()) << "only the row the condition names";
    EXPECT_EQ(picture.pixmap().width(), 400);

    QLabel shown;
    // A successful read returns an invalid value and fills the second label; afterwards the mouse
    // pointer must be back to Default.
    EXPECT_FALSE(gQDiv().GetImagemFromTable(shown, conn, u"Fotos"_s, u"Foto"_s, u"NumRegisto=?"_s, {2}).isValid());
    EXPECT_EQ(shown.pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);

    // A smaller picture replaces it whole.
    const QByteArray blue = png(3, Qt::blue);
    // This condition carries no parameters. The stored bytes must equal the 3-pixel picture
    // exactly, so nothing from the longer red picture may be left behind.
    gQDiv().AddImagemToTable(writeFile(u"blue.png"_s, blue), picture, conn, u"Fotos"_s, u"Foto"_s, u"NumRegisto=2"_s);
    gQDiv().GetImagemFromTable(shown, conn, u"Fotos"_s, u"Foto"_s, u"NumRegisto=2"_s);
    EXPECT_EQ(stored(2), blue);
    EXPECT_EQ(shown.pixmap().width(), 3);
}

TEST_F(QDivPictures, TheFirstRowTheConditionGivesAndNoOther)
{
    ASSERT_TRUE(conn.execute(u"insert into Fotos (NumRegisto, Codigo) values (3, 'C')"_s));
    const QByteArray red = png(4, Qt::red);
    const QString file = writeFile(u"red.png"_s, red);
    // 'not Codigo=?' with A matches rows 2 and 3, yet only row 2 may change; a condition of one
    // blank selects the whole table, and only row 1 changes.
    const struct {
        const char* what;
        QString where;
        QVariantList params;
        int changed;
    } cases[] = {
        {"a condition that gives two rows", u"not Codigo=?"_s, {u"A"_s}, 2},
        {"no condition: the first row", u" "_s, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears every Foto, so each case starts from three empty rows.
        ASSERT_TRUE(conn.execute(u"update Fotos set Foto=null"_s));
        gQDiv().AddImagemToTable(file, picture, conn, u"Fotos"_s, u"Foto"_s, c.where, c.params);
        EXPECT_TRUE(sink.empty());
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(stored(row), row == c.changed ? red : QByteArray()) << "row " << row;
    }
}

TEST_F(QDivPictures, OnAnIndexedTableTheReadShowsTheRowTheStoresChanged)
{
    // The index on Codigo gives the rows as 2, 3, 1; the table as 1, 2, 3.
    ASSERT_TRUE(conn.execute(u"insert into Fotos (NumRegisto, Codigo) values (3, 'C')"_s));
    // Renaming row 1's code to Z is what moves it to the end of the index order, away from its
    // first place in the table.
    ASSERT_TRUE(conn.execute(u"update Fotos set Codigo='Z' where NumRegisto=1"_s));
    ASSERT_TRUE(conn.execute(u"create index FotosCodigo on Fotos (Codigo)"_s));
    const QByteArray red = png(4, Qt::red);
    const QByteArray blue = png(6, Qt::blue);
    gQDiv().AddImagemToTable(writeFile(u"red.png"_s, red), picture, conn, u"Fotos"_s, u"Foto"_s, u"Codigo<>?"_s,
                             {u"nada"_s});
    gQDiv().AddImagemToTable(writeFile(u"blue.png"_s, blue), picture, conn, u"Fotos"_s, u"Foto"_s, u"Codigo<>?"_s,
                             {u"nada"_s});
    EXPECT_TRUE(sink.empty());
    QLabel shown;
    gQDiv().GetImagemFromTable(shown, conn, u"Fotos"_s, u"Foto"_s, u"Codigo<>?"_s, {u"nada"_s});
    // Width 6 shows that the read found the blue picture written by the second store on the same
    // row, not the red one.
    EXPECT_EQ(shown.pixmap().width(), 6);
    EXPECT_EQ(stored(1), blue) << "the first row of the table";
    EXPECT_TRUE(stored(2).isEmpty()) << "no other row changed";
    EXPECT_TRUE(stored(3).isEmpty()) << "no other row changed";
}

TEST_F(QDivPictures, EmptyPathStoresTwoZeroBytesAndLeavesTheControl)
{
    picture.setPixmap(QPixmap::fromImage(QImage::fromData(png(7, Qt::green))));
    // An empty path is no failure: row 1 gets a value of two zero bytes, and the label keeps the
    // green picture already set.
    gQDiv().AddImagemToTable(QString(), picture, conn, u"Fotos"_s, u"Foto"_s, u"Codigo=?"_s, {u"A"_s});
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(stored(1), QByteArray(2, '\0'));
    EXPECT_EQ(picture.pixmap().width(), 7);

    // Two zero bytes are no picture: what is shown stays.
    gQDiv().GetImagemFromTable(picture, conn, u"Fotos"_s, u"Foto"_s, u"Codigo='A'"_s);
    EXPECT_EQ(picture.pixmap().width(), 7);
    // No row clears it.
    gQDiv().GetImagemFromTable(picture, conn, u"Fotos"_s, u"Foto"_s, u"Codigo='Z'"_s);
    // A condition that matches no row leaves the label with a null pixmap.
    EXPECT_TRUE(picture.pixmap().isNull());
}

TEST_F(QDivPictures, FailuresShowDescriptionAndNumberOrPassSilently)
{
    // Each failed store must raise exactly one box with no icon, whose text ends in a carriage
    // return and the case's number, and must leave row 1 null. stored(1) still working after the
    // last case shows that the table was not dropped.
    const struct {
        const char* what;
        QString path;
        QString table;
        QString where;
        QString number;
    } cases[] = {
        {"missing file", dir.file(u"none.png"_s), u"Fotos"_s, u"NumRegisto=1"_s, u"53"_s},
        {"file that is no picture", writeFile(u"x.png"_s, "not a picture"), u"Fotos"_s, u"NumRegisto=1"_s, u"481"_s},
        {"no row", writeFile(u"ok.png"_s, png(2, Qt::red)), u"Fotos"_s, u"NumRegisto=9"_s, u"3021"_s},
        {"table name that is no identifier", QString(), u"Fotos;drop table Fotos"_s, QString(), u"-1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A sink scoped to one case, so count() covers only this call.
        lv::ScopedRecordingMessageSink boxes;
        EXPECT_FALSE(gQDiv().AddImagemToTable(c.path, picture, conn, c.table, u"Foto"_s, c.where));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(u"\r"_s + c.number)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().icon, lv::MsgIcon::None);
        EXPECT_TRUE(stored(1).isEmpty());
    }

    picture.setPixmap(QPixmap::fromImage(QImage::fromData(png(7, Qt::green))));
    // A missing table and a column name holding a bracket must both pass silently: no box, the
    // 7-pixel picture stays, and the pointer is back to Default.
    gQDiv().GetImagemFromTable(picture, conn, u"NaoExiste"_s, u"Foto"_s, QString());
    gQDiv().GetImagemFromTable(picture, conn, u"Fotos"_s, u"Foto]"_s, QString());
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(picture.pixmap().width(), 7);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

} // namespace
