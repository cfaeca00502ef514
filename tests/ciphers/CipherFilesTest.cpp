/*
 * Runs each file-level cipher class through EncryptFile and DecryptFile in a temporary folder. A
 * round trip must restore the input and replace a longer existing output whole. Each refusal must
 * return false and leave the output as it was: an existing output without overwrite, a missing,
 * empty or folder input, or an output folder that does not exist. For the framed ciphers, any
 * damaged or wrongly keyed file must also fail without touching the output or leaving extra files.
 * RC4 takes part only in the first three tests.
 */
#include "CipherTestSupport.h"

#include "TempDir.h"
#include "ciphers/clsCrypRC4.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

// A file that cannot be opened reads as the marker "<missing>", so it never equals an expected
// content, not even an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here returns only from this helper; the test itself goes on, with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// RC4 has no framing, so it is left out of FramedFileCases.
struct Rc4Case {
    using Cipher = clsCrypRC4;
    static Cipher make() { return {}; }
};

template <typename Case>
class CipherFiles : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the path members whose initialisers call
    // dir.file.
    TempDir dir;
    QString in = dir.file(u"in.bin"_s);
    QString out = dir.file(u"out.bin"_s);
    QString back = dir.file(u"back.bin"_s);
    // The explicit length of 23 keeps the zero byte and the two bytes after it; without it the
    // content would stop at the zero.
    QByteArray plain = QByteArray("conteudo do ficheiro\0\x01\xFF", 23);
};

using FileCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, ProductionBlowfishCase, GostCase, TwofishCase, Rc4Case>;
TYPED_TEST_SUITE(CipherFiles, FileCases);

TYPED_TEST(CipherFiles, RoundTripReplacesLongerOutputWhole)
{
    auto cipher = TypeParam::make();
    writeFile(this->in, this->plain);
    // Outputs far longer than the result: if the old content were only partly overwritten, its
    // tail would remain and fail the size check below.
    writeFile(this->out, QByteArray(4096, 'o'));
    writeFile(this->back, QByteArray(4096, 'b'));

    // The key is given only here; the DecryptFile call below passes none and relies on the key
    // staying on the instance.
    ASSERT_TRUE(cipher.EncryptFile(this->in, this->out, true, u"chave"_s));
    const QByteArray encrypted = readFile(this->out);
    EXPECT_LT(encrypted.size(), 100);
    EXPECT_NE(encrypted, this->plain);

    ASSERT_TRUE(cipher.DecryptFile(this->out, this->back, true));
    EXPECT_EQ(readFile(this->back), this->plain);
}

TYPED_TEST(CipherFiles, RefusalsLeaveTheOutputAlone)
{
    writeFile(this->in, this->plain);
    const QString empty = this->dir.file(u"empty.bin"_s);
    writeFile(empty, QByteArray());
    const QString missing = this->dir.file(u"missing.bin"_s);

    const struct {
        const char* what;
        QString in;
        bool overwrite;
    } cases[] = {
        {"existing output without overwrite", this->in, false},
        {"missing input", missing, true},
        {"empty input", empty, true},
        {"input is a folder", this->dir.path(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for each case, so each one starts from the same known output.
        writeFile(this->out, "keep me");
        // A fresh instance for each case, so no key or state carries over from the previous case.
        auto cipher = TypeParam::make();
        EXPECT_FALSE(cipher.EncryptFile(c.in, this->out, c.overwrite, u"k"_s));
        EXPECT_FALSE(cipher.DecryptFile(c.in, this->out, c.overwrite, u"k"_s));
        EXPECT_EQ(readFile(this->out), "keep me");
    }
    // Only in.bin, out.bin and empty.bin: missing.bin was never created, and no call left a
    // temporary file.
    EXPECT_EQ(QDir(this->dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TYPED_TEST(CipherFiles, UnwritableOutputFolderFails)
{
    writeFile(this->in, this->plain);
    auto cipher = TypeParam::make();
    // Nothing creates the missing folders, so the write fails.
    EXPECT_FALSE(cipher.EncryptFile(this->in, this->dir.file(u"no/such/folder/out.bin"_s), true, u"k"_s));
}

// Reuses the CipherFiles fixture, its temporary folder and its paths.
template <typename Case>
class FramedDecryptFile : public CipherFiles<Case> {};

using FramedFileCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, ProductionBlowfishCase, GostCase, TwofishCase>;
TYPED_TEST_SUITE(FramedDecryptFile, FramedFileCases);

// Deciphered noise must never replace a file: a frame that does not check
// out fails and leaves the output as it was (or absent).
TYPED_TEST(FramedDecryptFile, BadCipherFilesFail)
{
    auto cipher = TypeParam::make();
    writeFile(this->in, this->plain);
    // Overwrite false succeeds here because out.bin does not exist yet in this fixture's fresh
    // folder.
    ASSERT_TRUE(cipher.EncryptFile(this->in, this->out, false, u"right"_s));
    const QByteArray good = readFile(this->out);
    const QString bad = this->dir.file(u"bad.bin"_s);

    const struct {
        const char* what;
        QByteArray content;
        QString key;
    } cases[] = {
        {"wrong key", good, u"wrong"_s},
        {"last byte cut off", good.left(good.size() - 1), u"right"_s},
        {"one block only", good.left(8), u"right"_s},
        {"a whole block missing", good.left(good.size() - 8), u"right"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(bad, c.content);
        writeFile(this->back, "previous");
        // A fresh instance, so decryption rests only on the key passed in each call.
        auto decrypting = TypeParam::make();
        EXPECT_FALSE(decrypting.DecryptFile(bad, this->back, true, c.key));
        EXPECT_EQ(readFile(this->back), "previous");

        const QString absent = this->dir.file(u"absent.bin"_s);
        // A second target that does not exist: a failure must not create it.
        EXPECT_FALSE(decrypting.DecryptFile(bad, absent, true, c.key));
        EXPECT_FALSE(QFile::exists(absent));
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(this->dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

} // namespace
} // namespace lv::test
