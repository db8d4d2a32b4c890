#pragma once

#include <stdexcept>
#include <string>

// A failure of the local store; it reaches the operation that caused it.
class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A stored value that ends before its framing says it should.
class StoreRangeError : public StoreError
{
public:
    StoreRangeError() : StoreError("Not enough bytes available.") {}
};
