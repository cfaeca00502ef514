#pragma once

#include <stdexcept>

namespace lv::ciphers {

// A text a cipher cannot work on (Rijndael: an empty text, malformed hex);
// reaches the caller of the string members.
class TextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace lv::ciphers
