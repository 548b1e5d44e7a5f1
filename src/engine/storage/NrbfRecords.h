#pragma once
// Record and array-shape bytes of the binary object-graph format and the sizes of its primitive
// values; shared by the writer and the reader only.

#include <cstdint>

#include "engine/storage/Nrbf.h"

namespace sky::nrbf::detail {

// Record type bytes of the format.
enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

enum ArrayShape : uint8_t { kSingle = 0, kSingleOffset = 3 };

// Bytes a fixed-size primitive takes; 0 for the variable ones (Char, Decimal) and non-values.
inline int FixedSize(Primitive p) {
  switch (p) {
    case Primitive::Boolean:
    case Primitive::Byte:
    case Primitive::SByte:
      return 1;
    case Primitive::Int16:
    case Primitive::UInt16:
      return 2;
    case Primitive::Int32:
    case Primitive::UInt32:
    case Primitive::Single:
      return 4;
    case Primitive::Int64:
    case Primitive::UInt64:
    case Primitive::Double:
    case Primitive::TimeSpan:
    case Primitive::DateTime:
      return 8;
    default:
      return 0;
  }
}

inline bool IsValueType(uint8_t p) {
  return p >= 1 && p <= 16 && p != 4;
}

}  // namespace sky::nrbf::detail
