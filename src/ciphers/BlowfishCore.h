#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lv::ciphers {

// How the 1024 initial S-box words (from the digits of pi) are spread over
// the four boxes. Stored cipher texts use Production; Published is the
// standard cipher and exists so tests can hold the rounds against it.
enum class SBoxArrangement {
    Production,
    Published,
};

// Blowfish rounds and key expansion over 18 P-words and four S-boxes.
class BlowfishCore {
public:
    static constexpr std::size_t kBlockSize = 8;

    explicit BlowfishCore(SBoxArrangement arrangement = SBoxArrangement::Production);

    // Every key is expanded from the initial tables, so an instance that
    // saw other keys before still decrypts what it encrypted under this one.
    // The same key again expands nothing. An empty key keeps an unkeyed
    // instance as it is and is refused (lv::ciphers::KeyError) once a key
    // is in force.
    void setKey(std::span<const std::uint8_t> key);

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    void encryptWords(std::uint32_t& left, std::uint32_t& right) const;
    void decryptWords(std::uint32_t& left, std::uint32_t& right) const;
    std::uint32_t roundF(std::uint32_t x) const;
    void resetTables();

    SBoxArrangement m_arrangement;
    std::array<std::uint32_t, 18> m_p{};
    std::array<std::array<std::uint32_t, 256>, 4> m_s{};
    std::vector<std::uint8_t> m_key;
};

} // namespace lv::ciphers
