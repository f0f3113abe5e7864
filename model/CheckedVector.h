// A resizable array that tests every index; a bad index ends the game with a line on standard error.
#pragma once

#include <cassert>
#include <cstdint>

#include "model/IndexFault.h"

template <typename T>
class CheckedVector {
 public:
  constexpr CheckedVector() = default;

  // New elements are value-initialised, so a grown row of char reads NUL rather than leftover memory.
  constexpr explicit CheckedVector(int count) : length(count), items(Allocate(count)) {}

  // Deep, like assignment: a copy never shares storage with its source.
  CheckedVector(const CheckedVector& source) : length(source.length), items(Allocate(source.length)) {
    for (int i = 0; i < length; ++i) {
      items[i] = source.items[i];
    }
  }

  ~CheckedVector() { delete[] items; }

  CheckedVector& operator=(const CheckedVector& source) {
    if (this == &source) {
      return *this;
    }
    // The new storage is filled before the old is freed, so a failed allocation leaves the target intact.
    const int newLength = source.Length();
    T* newItems = Allocate(newLength);
    for (int i = 0; i < newLength; ++i) {
      newItems[i] = source.items[i];
    }
    delete[] items;
    length = newLength;
    items = newItems;
    return *this;
  }

  int Length() const { return length; }

  T& operator[](int index) {
    if (index < 0 || index >= length) {
      VectorIndexFault(index, length);
    }
    return items[index];
  }

  const T& operator[](int index) const {
    if (index < 0 || index >= length) {
      VectorIndexFault(index, length);
    }
    return items[index];
  }

  // Always moves to fresh storage; the first min(count, length) elements are carried over by assignment.
  void Resize(int count) {
    const int keep = count < length ? count : length;
    T* newItems = Allocate(count);
    for (int i = 0; i < keep; ++i) {
      newItems[i] = items[i];
    }
    delete[] items;
    length = count;
    items = newItems;
  }

 private:
  static constexpr T* Allocate(int count) {
    assert(count >= 0 && "a container cannot hold a negative number of elements");
    return count > 0 ? new T[count]() : nullptr;
  }

  std::int32_t length = 0;
  T* items = nullptr;
};
