/*
 * Sets up the RC4 state from a code-page key, then XORs its keystream over byte arrays, texts and
 * files. Key schedules m_state only when the key changes. Every public call builds a new Keystream
 * from a copy of that state, so no keystream carries over between calls. transformText handles
 * text: it takes a one-pass character path when PlainText::of allows it, and otherwise moves bytes
 * through a fixed-size piece buffer. Both paths feed a ProgressTracker, whose threshold decides
 * how many bytes run between checks.
 */
#include "ciphers/clsCrypRC4.h"

#include "ciphers/KeyError.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

using lv::ciphers::ByteArray;

// Before any key is set, m_keyText is empty, so Key("") returns here and nothing is thrown. A
// different text that gives the same code-page bytes only records the new text and does not
// reschedule.
void clsCrypRC4::Key(const QString& New_Value)
{
    // Callers pass the same key with every text: knowing it costs no bytes.
    if (New_Value == m_keyText)
        return;
    std::vector<std::uint8_t> key = lv::codepage::toByteVector(New_Value);
    if (key == m_key) {
        m_keyText = New_Value;
        return;
    }
    if (key.empty())
        throw lv::ciphers::KeyError("RC4 key is empty");
    m_key = std::move(key);
    m_keyText = New_Value;
    // The state starts as 0..255, then each i is swapped with j = j + S[i] + key byte, kept mod
    // 256 by the uint8 cast. The key repeats, so a 3-byte key feeds bytes 0,1,2,0,1,... across the
    // 256 steps.
    std::iota(m_state.begin(), m_state.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + m_state[i] + m_key[i % m_key.size()]);
        std::swap(m_state[i], m_state[j]);
    }
}

namespace {

// The keystream from the keyed state, XORed over the bytes as they pass, so
// that text can go through in pieces; offsets for the listener are in the
// whole.
class Keystream {
public:
    // m_w is a copy of the keyed state, so m_state stays as scheduled and the next call starts
    // from the same point.
    Keystream(const std::array<std::uint8_t, 256>& state, lv::ciphers::ProgressTracker& progress)
        : m_w(state)
        , m_progress(progress)
    {
    }

    void apply(std::uint8_t* data, std::size_t n)
    {
        run(n, [data](std::size_t p, std::uint8_t k) { data[p] ^= k; });
    }

    // Code-page text to code-page text in one pass: the table look-ups run
    // alongside the keystream's chain of dependent steps instead of in
    // passes of their own.
    void applyToText(const char16_t* in, char16_t* out, std::size_t n)
    {
        const std::uint8_t* toByte = lv::codepage::fromUnicodeTable();
        const char16_t* toChar = lv::codepage::toUnicodeTable();
        run(n, [=](std::size_t p, std::uint8_t k) { out[p] = toChar[toByte[in[p]] ^ k]; });
    }

private:
    // Calls step(p, keystream byte) for p = 0 .. n-1, reporting progress.
    template <typename Step>
    void run(std::size_t n, Step step)
    {
        std::uint8_t i = m_i;
        std::uint8_t j = m_j;
        std::size_t p = 0;
        while (p < n) {
            // Run without checks up to the next byte whose completion is reported.
            const std::size_t threshold = m_progress.threshold();
            // last is this call's index of the byte at whole offset threshold. When that offset is
            // already behind m_done + p, only the byte at p runs before the next check. Example:
            // with m_done 0, n 1000 and threshold 100, bytes 0..100 run and then progress is
            // reported at 100.
            const std::size_t last = std::min(n - 1, threshold > m_done + p ? threshold - m_done : p);
            for (; p <= last; ++p) {
                i = static_cast<std::uint8_t>(i + 1);
                j = static_cast<std::uint8_t>(j + m_w[i]);
                std::swap(m_w[i], m_w[j]);
                step(p, m_w[static_cast<std::uint8_t>(m_w[i] + m_w[j])]);
            }
            if (m_done + last >= threshold)
                m_progress.report(m_done + last);
        }
        // i and j live in locals during the loop and are stored back here, so the next apply, such
        // as the next piece in transformText, continues the same keystream.
        m_i = i;
        m_j = j;
        m_done += n;
    }

    std::array<std::uint8_t, 256> m_w;
    lv::ciphers::ProgressTracker& m_progress;
    std::uint8_t m_i = 0;
    std::uint8_t m_j = 0;
    std::size_t m_done = 0;
};

QString transformText(const std::array<std::uint8_t, 256>& state, const lv::ciphers::TextSource& source,
                      lv::ciphers::TextSink& sink, const lv::ciphers::ProgressEvent& event)
{
    const std::size_t n = source.size();
    sink.open(n);
    lv::ciphers::ProgressTracker progress(n, event);
    Keystream keystream(state, progress);
    // With direct character buffers, the whole text goes through applyToText at once. Otherwise
    // bytes are read, XORed and written in kTextPiece pieces while one keystream runs on across
    // them.
    if (const std::optional<lv::ciphers::PlainText> plain = lv::ciphers::PlainText::of(source, sink)) {
        keystream.applyToText(plain->in, plain->out, n);
        progress.finish();
        return sink.take();
    }
    std::uint8_t piece[lv::ciphers::kTextPiece];
    for (std::size_t o = 0; o < n; o += sizeof(piece)) {
        const std::size_t count = std::min(sizeof(piece), n - o);
        source.read(o, count, piece);
        keystream.apply(piece, count);
        sink.write(piece, count);
    }
    progress.finish();
    return sink.take();
}

} // namespace

void clsCrypRC4::EncryptByte(ByteArray& byteArray, const QString& Key)
{
    // An empty Key keeps the state already scheduled, so these methods never reach the empty-key
    // error.
    if (!Key.isEmpty())
        this->Key(Key);
    lv::ciphers::ProgressTracker progress(byteArray.size(), Progress);
    Keystream(m_state, progress).apply(byteArray.data(), byteArray.size());
    progress.finish();
}

void clsCrypRC4::DecryptByte(ByteArray& byteArray, const QString& Key)
{
    EncryptByte(byteArray, Key);
}

QString clsCrypRC4::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    if (!Key.isEmpty())
        this->Key(Key);
    lv::ciphers::TextSink sink(OutputInHex);
    return transformText(m_state, lv::ciphers::TextSource(Text, false), sink, Progress);
}

QString clsCrypRC4::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    // An empty text returns before the key is looked at, so a key passed with it is not applied.
    if (Text.isEmpty())
        return {};
    if (!Key.isEmpty())
        this->Key(Key);
    lv::ciphers::TextSink sink(false);
    return transformText(m_state, lv::ciphers::TextSource(Text, IsTextInHex), sink, Progress);
}

bool clsCrypRC4::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return lv::ciphers::transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
        EncryptByte(bytes, Key);
        return true;
    });
}

bool clsCrypRC4::DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return EncryptFile(InFile, OutFile, Overwrite, Key);
}
