#pragma once

#include <stdexcept>

// A service answer whose JSON does not have the keys and types a record expects.
class JsonDecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
