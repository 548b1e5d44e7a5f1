#pragma once
// Object graphs in the .NET binary serialisation format (MS-NRBF): enough of it to store lists of
// small records the way a .NET BinaryFormatter does, and to read back what one writes. The reader
// takes untrusted bytes: every length is checked against the bytes left and against Limits, so
// a damaged or hostile file gives an error message, never a crash or a huge allocation.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::nrbf {

enum class Primitive : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  Primitive primitive = Primitive::Int32;  // Primitive, PrimitiveArray
  std::string typeName;                    // SystemClass, Class
  std::string library;                     // Class: the assembly's full name
  bool operator==(const MemberType&) const = default;
};

// One member or array slot. Integers of every width live in `integer` (UInt64 bit-cast);
// Char and Decimal keep their text. A reference names an object of the graph by id.
struct Value {
  enum class Kind : uint8_t { Null, Bool, Integer, Real, Text, Reference };
  Kind kind = Kind::Null;
  Primitive primitive = Primitive::Null;  // which primitive a Bool/Integer/Real/Text came as
  bool boolean = false;
  int64_t integer = 0;
  double real = 0.0;
  std::string text;
  int32_t reference = 0;

  static Value Null() { return {}; }
  static Value Bool(bool b);
  static Value Int32(int32_t i);
  static Value String(std::string s);
  static Value Ref(int32_t id);
  bool operator==(const Value&) const = default;
};

// A class instance or a one-dimensional array. Strings are values, not objects.
struct Object {
  enum class Kind : uint8_t { Class, Array };
  Kind kind = Kind::Class;
  std::string typeName;  // Class
  std::string library;   // Class: the assembly's full name; empty for the system library
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
  MemberType elementType;     // Array
  std::vector<Value> values;  // members in declaration order, or array elements

  // The member called `name`, or null.
  const Value* Member(std::string_view name) const;
  bool operator==(const Object&) const = default;
};

struct Graph {
  int32_t rootId = 0;
  std::map<int32_t, Object> objects;

  // The object `id` names, or null.
  const Object* Find(int32_t id) const;
  // The object a reference value names; null for a null value or a dangling reference.
  const Object* Resolve(const Value& v) const;
  bool operator==(const Graph&) const = default;
};

// Bounds for reading untrusted bytes.
struct Limits {
  size_t maxBytes = 4u << 20;
  size_t maxObjects = 1u << 16;
  size_t maxArrayLength = 1u << 16;  // slots per array, null runs included
  size_t maxDepth = 32;              // objects nested inline in other objects
  size_t maxMembers = 256;           // per class
};

struct ReadResult {
  std::optional<Graph> graph;
  std::string error;  // what is wrong and at which byte offset, when graph is empty
  // When graph is empty: the objects read whole before the fault, for owners that rescue what
  // they can from a damaged file. References to strings are resolved; others may dangle.
  Graph partial;
};

// Serialises `graph` from its root: header, libraries, class and array records, end record.
// Objects reachable from the root are written once each, in breadth-first order.
std::string Write(const Graph& graph);
// Parses one serialised graph; references to strings come back as Text values, and every
// remaining reference names an object of the result.
ReadResult Read(std::string_view bytes, const Limits& limits = {});

}  // namespace sky::nrbf
