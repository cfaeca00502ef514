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
        ByteArray bytes = lv::codepage::toByteVector(Text);
        bytes.resize(padded);
        BlockPacer pacer(padded, Progress, m_pump);
        for (std::size_t o = 0; o < padded; o += kBatch * kBlock) {
            const std::size_t count = std::min(kBatch, (padded - o) / kBlock);
            core.encryptBlocks(bytes.data() + o, count);
            for (std::size_t b = 0; b < count; ++b) {
                const std::size_t offset = o + b * kBlock;
                pacer.afterBlock(offset, offset + kBlock == padded);
            }
        }
        return OutputInHex ? hexFromBytes(bytes) : lv::codepage::toText(bytes);
    } catch (...) {
        return {};
    }
}

QString clsCrypSerpent::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    using namespace lv::ciphers;
    try {
        ByteArray bytes = IsTextInHex ? bytesFromHex(Text) : lv::codepage::toByteVector(Text);
        const std::size_t n = bytes.size();
        if (n == 0)
            return {};
        const SerpentCore core = coreFor(Key);
        BlockPacer pacer(n, Progress, m_pump);
        const std::size_t whole = n / kBlock * kBlock;
        // A short last block takes its missing bytes from the cipher block
        // before it (zero when there is none): the input buffer is not
        // cleared between blocks.
        std::uint8_t tail[kBlock] = {};
        if (whole > 0)
            std::copy_n(bytes.begin() + static_cast<long>(whole - kBlock), kBlock, tail);
        std::copy(bytes.begin() + static_cast<long>(whole), bytes.end(), tail);
        for (std::size_t o = 0; o < whole; o += kBatch * kBlock) {
            const std::size_t count = std::min(kBatch, (whole - o) / kBlock);
            core.decryptBlocks(bytes.data() + o, count);
            for (std::size_t b = 0; b < count; ++b)
                pacer.afterBlock(o + b * kBlock, false);
        }
        if (whole < n) {
            core.decryptBlocks(tail, 1);
            std::copy_n(tail, n - whole, bytes.begin() + static_cast<long>(whole));
            pacer.afterBlock(whole, false);
        }
        return lv::codepage::toText(bytes);
    } catch (...) {
        return {};
    }
}
