#pragma once

#include "ciphers/CipherIo.h"
#include "ciphers/Progress.h"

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

// Grows `bytes` to its framed length and writes the header; returns the
// framed length.
std::size_t buildFrame(ByteArray& bytes, std::size_t blockSize);

// After all blocks are deciphered: checks the length field against the
// cipher length and, when it fits, moves the data to the front and cuts the
// array to it. Nothing outside the array is read.
FrameStatus stripFrame(ByteArray& bytes, std::size_t blockSize);

// One engine for every framed class. Core provides kBlockSize and
// encryptBlock / decryptBlock(std::uint8_t*) working in place on one block.
template <typename Core>
void encryptFramed(const Core& core, ByteArray& bytes, const ProgressEvent& progressEvent)
{
    constexpr std::size_t B = Core::kBlockSize;
    const std::size_t n = buildFrame(bytes, B);
    ProgressTracker progress(n, progressEvent);
    std::uint8_t prev[B] = {};
    std::uint8_t* data = bytes.data();
    for (std::size_t o = 0; o < n; o += B) {
        std::uint8_t* block = data + o;
        for (std::size_t i = 0; i < B; ++i)
            block[i] ^= prev[i];
        core.encryptBlock(block);
        std::memcpy(prev, block, B);
        if (o >= progress.threshold())
            progress.report(o);
    }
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
    std::uint8_t prev[B] = {};
    std::uint8_t cipher[B];
    std::uint8_t* data = bytes.data();
    const std::size_t whole = n - n % B;
    for (std::size_t o = 0; o < whole; o += B) {
        std::uint8_t* block = data + o;
        std::memcpy(cipher, block, B);
        core.decryptBlock(block);
        for (std::size_t i = 0; i < B; ++i)
            block[i] ^= prev[i];
        std::memcpy(prev, cipher, B);
        if (o >= progress.threshold())
            progress.report(o);
    }
    if (whole != n)
        return FrameStatus::PartialBlock;
    const FrameStatus status = stripFrame(bytes, B);
    if (status == FrameStatus::Ok)
        progress.finish();
    return status;
}

} // namespace lv::ciphers
