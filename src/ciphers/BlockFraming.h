#pragma once

#include "ciphers/CipherIo.h"
#include "ciphers/Progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lv::ciphers {

// The framing shared by the block-cipher classes: a 12-byte header (two
// random words, then the data length L, unsigned, least significant byte
// first), the data, zero fill to whole blocks, all of it in CBC from a zero
// start value. Every stored cipher text of these classes has this layout.
inline constexpr std::size_t kFrameHeader = 12;

enum class FrameStatus {
    Ok,
    Empty,          // nothing to decrypt
    PartialBlock,   // length not a whole number of blocks
    TooShort,       // no room for the header
    BadSize,        // the length field does not fit the cipher length
};

// Framed length for L data bytes; throws std::length_error when L cannot be
// carried by the 32-bit length field.
std::size_t framedLength(std::size_t dataLength, std::size_t blockSize);

// Writes the 12-byte header for `dataLength` data bytes at `header`.
void writeFrameHeader(std::uint8_t* header, std::size_t dataLength);

// Grows `bytes` to its framed length and writes the header; returns the
// framed length.
std::size_t buildFrame(ByteArray& bytes, std::size_t blockSize);

// Reads the length field of `n` deciphered bytes starting at `frame` (at
// least the header of them present) and checks it against the cipher length.
FrameStatus checkFrame(const std::uint8_t* frame, std::size_t n, std::size_t blockSize, std::size_t& dataLength);

// After all blocks are deciphered: checks the length field against the
// cipher length and, when it fits, moves the data to the front and cuts the
// array to it. Nothing outside the array is read.
FrameStatus stripFrame(ByteArray& bytes, std::size_t blockSize);

// CBC from a zero start value over whole blocks, carried from one call to
// the next so that a long input can go through a small buffer; listeners
// hear of each block by its offset in the whole. Core provides kBlockSize
// and encryptBlock / decryptBlock(std::uint8_t*) working in place.
template <typename Core>
class CbcChain {
public:
    static constexpr std::size_t B = Core::kBlockSize;

    CbcChain(const Core& core, ProgressTracker& progress)
        : m_core(core)
        , m_progress(progress)
    {
    }

    // `count` is a whole number of blocks.
    void encrypt(std::uint8_t* data, std::size_t count)
    {
        for (std::size_t o = 0; o < count; o += B) {
            std::uint8_t* block = data + o;
            for (std::size_t i = 0; i < B; ++i)
                block[i] ^= m_prev[i];
            m_core.encryptBlock(block);
            std::memcpy(m_prev, block, B);
            passed(m_done + o);
        }
        m_done += count;
    }

    void decrypt(std::uint8_t* data, std::size_t count)
    {
        std::uint8_t cipher[B];
        for (std::size_t o = 0; o < count; o += B) {
            std::uint8_t* block = data + o;
            std::memcpy(cipher, block, B);
            m_core.decryptBlock(block);
            for (std::size_t i = 0; i < B; ++i)
                block[i] ^= m_prev[i];
            std::memcpy(m_prev, cipher, B);
            passed(m_done + o);
        }
        m_done += count;
    }

private:
    void passed(std::size_t offset)
    {
        if (offset >= m_progress.threshold())
            m_progress.report(offset);
    }

    const Core& m_core;
    ProgressTracker& m_progress;
    std::uint8_t m_prev[B] = {};
    std::size_t m_done = 0;
};

// One engine for every framed class, on a byte array in place.
template <typename Core>
void encryptFramed(const Core& core, ByteArray& bytes, const ProgressEvent& progressEvent)
{
    const std::size_t n = buildFrame(bytes, Core::kBlockSize);
    ProgressTracker progress(n, progressEvent);
    CbcChain<Core>(core, progress).encrypt(bytes.data(), n);
    progress.finish();
}

// Deciphers every whole block in place; on any status but Ok the array is
// left as it stands (deciphered blocks, the partial tail as it came) and no
// final 100 is reported.
template <typename Core>
FrameStatus decryptFramed(const Core& core, ByteArray& bytes, const ProgressEvent& progressEvent)
{
    constexpr std::size_t B = Core::kBlockSize;
    const std::size_t n = bytes.size();
    if (n == 0)
        return FrameStatus::Empty;
    ProgressTracker progress(n, progressEvent);
    const std::size_t whole = n - n % B;
    CbcChain<Core>(core, progress).decrypt(bytes.data(), whole);
    if (whole != n)
        return FrameStatus::PartialBlock;
    const FrameStatus status = stripFrame(bytes, B);
    if (status == FrameStatus::Ok)
        progress.finish();
    return status;
}

// The same engine from a text to a text (see TextSource and TextSink): the
// bytes of encryptFramed, read and written piece by piece.
template <typename Core, typename Source, typename Sink>
void encryptFramedText(const Core& core, const Source& source, Sink& sink, const ProgressEvent& progressEvent)
{
    static_assert(kTextPiece % Core::kBlockSize == 0 && kTextPiece > kFrameHeader);
    const std::size_t length = source.size();
    const std::size_t n = framedLength(length, Core::kBlockSize);
    sink.open(n);
    ProgressTracker progress(n, progressEvent);
    CbcChain<Core> chain(core, progress);
    alignas(16) std::uint8_t piece[kTextPiece];
    writeFrameHeader(piece, length);
    std::size_t read = 0;
    for (std::size_t o = 0; o < n; o += kTextPiece) {
        const std::size_t count = std::min(kTextPiece, n - o);
        const std::size_t at = o == 0 ? kFrameHeader : 0;
        const std::size_t take = std::min(length - read, count - at);
        source.read(read, take, piece + at);
        std::memset(piece + at + take, 0, count - at - take); // the fill
        read += take;
        chain.encrypt(piece, count);
        sink.write(piece, count);
    }
    progress.finish();
}

// The text that decryptFramed leaves: the data when the frame checks out,
// otherwise every byte at full length (the partial tail as it came).
template <typename Core, typename Source, typename Sink>
FrameStatus decryptFramedText(const Core& core, const Source& source, Sink& sink, const ProgressEvent& progressEvent)
{
    constexpr std::size_t B = Core::kBlockSize;
    static_assert(kTextPiece % B == 0 && kTextPiece > kFrameHeader);
    const std::size_t n = source.size();
    if (n == 0) {
        sink.open(0);
        return FrameStatus::Empty;
    }
    ProgressTracker progress(n, progressEvent);
    CbcChain<Core> chain(core, progress);
    const std::size_t whole = n - n % B;
    alignas(16) std::uint8_t piece[kTextPiece];
    // The first piece holds the whole header when there is one: the size of
    // the result is known before it is made.
    std::size_t count = std::min(kTextPiece, whole);
    source.read(0, count, piece);
    chain.decrypt(piece, count);
    std::size_t length = 0;
    const FrameStatus status = whole != n ? FrameStatus::PartialBlock : checkFrame(piece, n, B, length);
    const std::size_t begin = status == FrameStatus::Ok ? kFrameHeader : 0;
    const std::size_t end = status == FrameStatus::Ok ? kFrameHeader + length : n;
    sink.open(end - begin);
    for (std::size_t o = 0;;) {
        const std::size_t from = std::max(o, begin);
        const std::size_t to = std::min(o + count, end);
        if (from < to)
            sink.write(piece + (from - o), to - from);
        o += count;
        if (o >= whole)
            break;
        count = std::min(kTextPiece, whole - o);
        source.read(o, count, piece);
        chain.decrypt(piece, count);
    }
    if (whole != n) {
        source.read(whole, n - whole, piece);
        sink.write(piece, n - whole);
    }
    if (status == FrameStatus::Ok)
        progress.finish();
    return status;
}

} // namespace lv::ciphers
