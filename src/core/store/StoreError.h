#pragma once

#include <stdexcept>
#include <string>

// A failure of the local store; it reaches the operation that caused it.
class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file is not a sound SQLite store: its pages or its schema are damaged, or it is no
// database at all. Another error (a full disk, a lock, missing rights) is a plain StoreError.
class StoreDamagedError : public StoreError
{
public:
    using StoreError::StoreError;
};

// Another running process owns the store; the text is for the user.
class StoreInUseError : public StoreError
{
public:
    using StoreError::StoreError;
};

// A stored value that ends before its framing says it should.
class StoreRangeError : public StoreError
{
public:
    StoreRangeError() : StoreError("Not enough bytes available.") {}
};
