#include "ciphers/BlockFraming.h"

#include "ciphers/ByteOrder.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>

namespace lv::ciphers {
namespace {

// One generator per thread, seeded once: seeding costs far more than the
// short texts it would serve. The words only make equal inputs encrypt
// differently and are never checked.
std::uint32_t drawRandomWords(std::uint32_t& second)
{
    static std::atomic<std::uint64_t> threads{0};
    thread_local std::mt19937 generator = [] {
        const auto clock = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        std::seed_seq seed{static_cast<std::uint32_t>(clock), static_cast<std::uint32_t>(clock >> 32),
                           static_cast<std::uint32_t>(threads.fetch_add(1))};
        return std::mt19937(seed);
    }();
    std::uniform_int_distribution<std::uint32_t> draw(0, 2147483647u);
    const std::uint32_t first = draw(generator);
    second = draw(generator);
    return first;
}

} // namespace

std::size_t framedLength(std::size_t dataLength, std::size_t blockSize)
{
    constexpr std::size_t kMaxData = std::numeric_limits<std::uint32_t>::max();
    if (dataLength > kMaxData - kFrameHeader - blockSize)
        throw std::length_error("data too long for the cipher framing");
    const std::size_t n = dataLength + kFrameHeader;
    return n % blockSize == 0 ? n : n + blockSize - n % blockSize;
}

void writeFrameHeader(std::uint8_t* header, std::size_t dataLength)
{
    std::uint32_t second = 0;
    storeLittleEndian(header, drawRandomWords(second));
    storeLittleEndian(header + 4, second);
    storeLittleEndian(header + 8, static_cast<std::uint32_t>(dataLength));
}

std::size_t buildFrame(ByteArray& bytes, std::size_t blockSize)
{
    const std::size_t length = bytes.size();
    const std::size_t n = framedLength(length, blockSize);
    bytes.resize(n); // new bytes are zero: they become the fill
    std::uint8_t* data = bytes.data();
    std::memmove(data + kFrameHeader, data, length);
    writeFrameHeader(data, length);
    return n;
}

FrameStatus checkFrame(const std::uint8_t* frame, std::size_t n, std::size_t blockSize, std::size_t& dataLength)
{
    if (n < kFrameHeader)
        return FrameStatus::TooShort;
    // Unsigned throughout: no value of the field can turn into a negative or
    // oversized copy length.
    dataLength = loadLittleEndian(frame + 8);
    if (dataLength > n - kFrameHeader || n - kFrameHeader - dataLength >= blockSize)
        return FrameStatus::BadSize;
    return FrameStatus::Ok;
}

FrameStatus stripFrame(ByteArray& bytes, std::size_t blockSize)
{
    std::size_t length = 0;
    const FrameStatus status = checkFrame(bytes.data(), bytes.size(), blockSize, length);
    if (status != FrameStatus::Ok)
        return status;
    std::memmove(bytes.data(), bytes.data() + kFrameHeader, length);
    bytes.resize(length);
    return FrameStatus::Ok;
}

} // namespace lv::ciphers
