#pragma once

#include <stdexcept>

namespace lv::ciphers {

// A key a cipher cannot use; reaches the caller of the encrypting members.
class KeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace lv::ciphers
