#include "ciphers/clsCrypSerpent.h"

#include "ciphers/CipherIo.h"
#include "ciphers/Hex.h"
#include "ciphers/SerpentCore.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace lv::ciphers {
namespace {

constexpr std::size_t kBlock = 16;

// The key's first 32 code-page bytes, zero-filled.
SerpentCore coreFor(const QString& key)
{
    std::array<std::uint8_t, 32> bytes{};
    const std::vector<std::uint8_t> text = lv::codepage::toByteVector(key.left(32));
    std::copy(text.begin(), text.end(), bytes.begin());
    return SerpentCore(bytes);
}

// Blocks go to the core a few at a time, so that it can work on them side
// by side; the listeners still hear of every block.
constexpr std::size_t kBatch = 4;

// Runs `count` bytes of whole blocks through `cipher` a batch at a time and
// calls `afterBlock` with the offset of each block.
template <typename Cipher, typename AfterBlock>
void runBlocks(std::uint8_t* data, std::size_t count, const Cipher& cipher, const AfterBlock& afterBlock)
{
    for (std::size_t o = 0; o < count; o += kBatch * kBlock) {
        const std::size_t blocks = std::min(kBatch, (count - o) / kBlock);
        cipher(data + o, blocks);
        for (std::size_t b = 0; b < blocks; ++b)
            afterBlock(o + b * kBlock);
    }
}

// Reports after each block; a listener or pump that throws is skipped, as
// every error of these members is.
class BlockPacer {
public:
    BlockPacer(std::size_t total, const BasicProgressEvent<std::int16_t>& progress,
               const std::function<void()>& pump)
        : m_total(static_cast<double>(total))
        , m_progress(progress)
        , m_pump(pump)
        , m_lastPump(std::chrono::steady_clock::now())
    {
    }

    void afterBlock(std::size_t offset, bool last)
    {
        // Ties to even: 12.5 gives 12.
        double percent = std::nearbyint(static_cast<double>(offset) / m_total * 100.0);
        if (last || percent > 100.0)
            percent = 100.0;
        try {
            m_progress(static_cast<std::int16_t>(percent));
        } catch (...) {
        }
        if (m_pump) {
            const auto now = std::chrono::steady_clock::now();
            if (now - m_lastPump >= std::chrono::milliseconds(50)) {
                try {
                    m_pump();
                } catch (...) {
                }
                m_lastPump = std::chrono::steady_clock::now();
            }
        }
    }

private:
    double m_total;
    const BasicProgressEvent<std::int16_t>& m_progress;
    const std::function<void()>& m_pump;
    std::chrono::steady_clock::time_point m_lastPump;
};

} // namespace
} // namespace lv::ciphers

using lv::ciphers::ByteArray;

QString clsCrypSerpent::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    using namespace lv::ciphers;
    try {
        const auto length = static_cast<std::size_t>(Text.size());
        const std::size_t padded = length == 0 ? kBlock : (length + kBlock - 1) / kBlock * kBlock;
        const SerpentCore core = coreFor(Key);
        const TextSource source(Text, false);
        TextSink sink(OutputInHex);
        sink.open(padded);
        BlockPacer pacer(padded, Progress, m_pump);
        alignas(16) std::uint8_t piece[kTextPiece];
        for (std::size_t o = 0; o < padded; o += kTextPiece) {
            const std::size_t count = std::min(kTextPiece, padded - o);
            const std::size_t take = o < length ? std::min(length - o, count) : 0;
            source.read(o, take, piece);
            std::fill(piece + take, piece + count, std::uint8_t{0});
            runBlocks(piece, count, [&](std::uint8_t* blocks, std::size_t n) { core.encryptBlocks(blocks, n); },
                      [&](std::size_t offset) { pacer.afterBlock(o + offset, o + offset + kBlock == padded); });
            sink.write(piece, count);
        }
        return sink.take();
    } catch (...) {
        return {};
    }
}

QString clsCrypSerpent::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    using namespace lv::ciphers;
    try {
        const TextSource source(Text, IsTextInHex);
        const std::size_t n = source.size();
        if (n == 0)
            return {};
        const SerpentCore core = coreFor(Key);
        TextSink sink(false);
        sink.open(n);
        BlockPacer pacer(n, Progress, m_pump);
        const std::size_t whole = n / kBlock * kBlock;
        // A short last block takes its missing bytes from the cipher block
        // before it (zero when there is none): the input buffer is not
        // cleared between blocks.
        std::uint8_t tail[kBlock] = {};
        if (whole > 0)
            source.read(whole - kBlock, kBlock, tail);
        source.read(whole, n - whole, tail);
        alignas(16) std::uint8_t piece[kTextPiece];
        for (std::size_t o = 0; o < whole; o += kTextPiece) {
            const std::size_t count = std::min(kTextPiece, whole - o);
            source.read(o, count, piece);
            runBlocks(piece, count, [&](std::uint8_t* blocks, std::size_t k) { core.decryptBlocks(blocks, k); },
                      [&](std::size_t offset) { pacer.afterBlock(o + offset, false); });
            sink.write(piece, count);
        }
        if (whole < n) {
            core.decryptBlocks(tail, 1);
            sink.write(tail, n - whole);
            pacer.afterBlock(whole, false);
        }
        return sink.take();
    } catch (...) {
        return {};
    }
}
