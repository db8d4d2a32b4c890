#pragma once

#include <stdexcept>

// A box answer that does not fit its record: malformed JSON, a missing key or a value of
// another JSON type. The protocol catches it and keeps the list it had.
class BoxRecordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
