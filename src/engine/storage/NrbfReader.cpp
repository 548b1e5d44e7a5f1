/*
 * Parses a byte stream into a Graph, or into an error text plus the objects finished before the
 * fault. Read builds a Reader and calls Run, which checks the header and then pulls records with
 * ReadItem until the end record. ReadClass and ReadArray read their slots through ReadSlot, which
 * can call ReadItem again, so nested objects recurse under a depth limit. Strings, libraries and
 * class shapes are kept in maps by id for later records to use. References are resolved after the
 * last record. Faults in the stream travel as ReadError, which Read catches.
 */
#include "engine/storage/Nrbf.h"

#include <algorithm>
#include <bit>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/storage/NrbfRecords.h"

namespace sky::nrbf {
namespace {

using namespace detail;

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A slot read from the stream: a value, or a run of null array slots.
struct Item {
  Value value;
  // Stays 0 for a single slot, including a single null, which is a default Value.
  size_t nulls = 0;
  bool defined = false;  // the record defined an object or a string (top level needs one)
};

// Some records are legal only in some places: runs of nulls only among array elements, bare
// references and nulls not at the top level.
enum class Where { TopLevel, Member, Element };

class Reader {
 public:
  Reader(std::string_view bytes, const Limits& limits) : bytes_(bytes), limits_(limits) {}

  Graph Run() {
    if (bytes_.size() > limits_.maxBytes) {
      Fail(Str("the stream is ", bytes_.size(), " bytes, more than the ", limits_.maxBytes,
               " allowed"));
    }
    if (bytes_.empty()) Fail("the stream is empty");
    if (U8() != kHeader) Fail("the stream does not start with a serialisation header");
    graph_.rootId = I32();
    I32();  // header id
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0) Fail(Str("format version ", major, ".", minor, " (not 1.0)"));
    while (true) {
      if (pos_ >= bytes_.size()) Fail("the stream ends before its end record");
      // Peeked at rather than read, because ReadItem must see the type byte of any other record.
      if (static_cast<uint8_t>(bytes_[pos_]) == kMessageEnd) {
        ++pos_;
        break;
      }
      const Item item = ReadItem(Where::TopLevel);
      if (!item.defined) Fail("a top-level record that defines no object");
    }
    if (pos_ != bytes_.size()) Fail(Str(bytes_.size() - pos_, " bytes after the end record"));
    ResolveReferences();
    // graph_ is moved only on success; after a throw it still holds what TakeWhole needs.
    return std::move(graph_);
  }

  // After a failed Run: the objects finished before the fault, with string references made text
  // while the copy budget lasts (the fault may have been that it ran out).
  Graph TakeWhole() {
    Graph whole;
    whole.rootId = graph_.rootId;
    bool budgetLeft = true;
    for (auto& [id, object] : graph_.objects) {
      // An object enters the graph before its slots are read, so one cut off by the fault is
      // present but not in complete_. Finished objects nested inside it are still kept.
      if (!complete_.count(id)) continue;
      for (Value& v : object.values) {
        if (!budgetLeft || v.kind != Value::Kind::Reference) continue;
        auto s = strings_.find(v.reference);
        if (s == strings_.end()) continue;
        try {
          Copy(s->second.size());
          v = Value::String(s->second);
        } catch (const ReadError&) {
          // Later references stay references, but the remaining whole objects are still moved
          // over.
          budgetLeft = false;
        }
      }
      whole.objects.emplace(id, std::move(object));
    }
    return whole;
  }

 private:
  struct ClassShape {
    std::string typeName;
    std::string library;
    std::vector<std::string> names;
    std::vector<MemberType> types;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    throw ReadError(Str("at byte ", pos_, ": ", what));
  }

  template <class... A>
  static std::string Str(const A&... a) {
    std::string s;
    (Append(s, a), ...);
    return s;
  }
  static void Append(std::string& s, const std::string& v) { s += v; }
  static void Append(std::string& s, std::string_view v) { s += v; }
  static void Append(std::string& s, const char* v) { s += v; }
  template <class N>
  requires std::is_arithmetic_v<N>
  static void Append(std::string& s, N v) { s += std::to_string(v); }

  // Comparing with the bytes left avoids a sum that could overflow; pos_ never passes the end, so
  // the subtraction cannot wrap.
  void Need(size_t n) const {
    if (bytes_.size() - pos_ < n)
      Fail(Str("the stream ends inside a record (", n, " bytes needed)"));
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint64_t Little(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Little(4))); }

  // A count read from the stream: never negative, never more than `limit`.
  size_t Count(const char* what, size_t limit) {
    const int32_t n = I32();
    if (n < 0) Fail(Str("negative ", what, " ", n));
    if (static_cast<size_t>(n) > limit) Fail(Str(what, " ", n, " is over the limit of ", limit));
    return static_cast<size_t>(n);
  }

  std::string Text() {
    uint32_t length = 0;
    // Seven bits a byte, low first; the fifth byte may only hold the top bits of 31.
    for (int i = 0;; ++i) {
      // E8 07 reads as 0x68 + 7 * 128 = 1000. A fifth byte above 0x07 fails, which also covers one
      // with the continuation bit set, so the loop ends after five bytes at most.
      const uint8_t b = U8();
      if (i == 4 && b > 0x07) Fail("a string length beyond 2^31");
      length |= uint32_t(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > bytes_.size() - pos_) {
      Fail(Str("a string of ", length, " bytes where ", bytes_.size() - pos_, " are left"));
    }
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    return s;
  }

  // Checks only; the caller stores the object or string under the id afterwards. Objects and
  // strings share one id space and one limit.
  void Define(int32_t id) {
    if (id == 0) Fail("an object with id 0");
    if (graph_.objects.count(id) || strings_.count(id)) Fail(Str("object id ", id, " used twice"));
    if (graph_.objects.size() + strings_.size() >= limits_.maxObjects) {
      Fail(Str("more than ", limits_.maxObjects, " objects"));
    }
  }

  // Bounds the values of all objects together, as maxArrayLength limits each array alone and a
  // null run makes many slots from a few bytes. With the default limits, four arrays of 65536
  // slots use up the whole allowance of 262144.
  void Spend(size_t slots) {
    if (slots > kMaxSlots - slots_) Fail(Str("more than ", kMaxSlots, " values in the stream"));
    slots_ += slots;
  }

  // Class records repeated by id and strings referred to again are copied into each user, so a
  // small stream could ask for gigabytes; the copies share one budget.
  void Copy(size_t bytes) {
    const size_t budget = 4 * limits_.maxBytes;
    if (bytes > budget - copied_) {
      throw ReadError(Str("names and strings copied more than ", budget, " bytes"));
    }
    copied_ += bytes;
  }

  static size_t Weight(const ClassShape& shape) {
    size_t bytes = shape.typeName.size() + shape.library.size();
    // sizeof(MemberType) is charged per member, so that many members with empty names still use up
    // the budget.
    for (const std::string& name : shape.names) bytes += name.size() + sizeof(MemberType);
    for (const MemberType& t : shape.types) bytes += t.typeName.size() + t.library.size();
    return bytes;
  }

  Item ReadItem(Where where) {
    // A library record defines nothing to store in a slot, so the loop notes it and goes on to the
    // record that follows.
    while (true) {
      const size_t at = pos_;
      const uint8_t type = U8();
      switch (type) {
        case kLibrary: {
          const int32_t id = I32();
          if (libraries_.count(id)) Fail(Str("library id ", id, " used twice"));
          if (libraries_.size() >= limits_.maxObjects) Fail("too many libraries");
          libraries_[id] = Text();
          continue;
        }
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes:
          return Defined(ReadClass(type));
        case kSystemClassWithMembers:
        case kClassWithMembers:
          Fail("a class record without member types (not supported)");
        case kBinaryArray:
        case kArraySinglePrimitive:
        case kArraySingleObject:
        case kArraySingleString:
          return Defined(ReadArray(type));
        case kObjectString: {
          const int32_t id = I32();
          Define(id);
          std::string text = Text();
          // Kept by id for later references, and also returned as text so the current slot is
          // filled at once.
          strings_[id] = text;
          Item item = Defined(0);
          item.value = Value::String(std::move(text));
          return item;
        }
        case kMemberPrimitiveTyped: {
          if (where == Where::TopLevel) break;
          const uint8_t p = U8();
          if (!IsValueType(p)) Fail(Str("primitive type ", int(p), " is not a value type"));
          return {ReadPrimitive(static_cast<Primitive>(p))};
        }
        case kMemberReference: {
          if (where == Where::TopLevel) break;
          return {Value::Ref(I32())};
        }
        case kObjectNull:
          if (where == Where::TopLevel) break;
          return {};
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          if (where != Where::Element) break;
          Item item;
          // The short form has a one-byte count, so at most 255; the long form has four bytes.
          // ReadArray still checks the run against the slots left.
          item.nulls = type == kObjectNullMultiple256 ? U8() : Count("null count", kMaxSlots);
          if (item.nulls == 0) Fail("a run of zero nulls");
          return item;
        }
        case kMessageEnd:
          Fail("the end record inside an object");
        case kMethodCall:
        case kMethodReturn:
          Fail("a remote method call record (not an object graph)");
        default:
          pos_ = at;
          Fail(Str("unknown record type ", int(type)));
      }
      // Back to the record's first byte, so the message gives where the record starts.
      pos_ = at;
      Fail(Str("record type ", int(type), " cannot stand here"));
    }
  }

  Item Defined(int32_t id) {
    Item item;
    item.value = Value::Ref(id);
    item.defined = true;
    return item;
  }

  // Counts nesting for as long as a ReadClass or ReadArray call is running. It bounds the
  // recursion, which would otherwise follow the input and could exhaust the stack.
  struct Depth {
    explicit Depth(Reader& r) : reader(r) {
      if (++reader.depth_ > reader.limits_.maxDepth) {
        reader.Fail(Str("objects nested deeper than ", reader.limits_.maxDepth));
      }
    }
    ~Depth() { --reader.depth_; }
    Reader& reader;
  };

  MemberType ReadTypeInfo(BinaryType binary) {
    MemberType t;
    t.binary = binary;
    switch (binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        const uint8_t p = U8();
        if (!IsValueType(p)) Fail(Str("primitive type ", int(p), " is not a value type"));
        t.primitive = static_cast<Primitive>(p);
        break;
      }
      case BinaryType::SystemClass:
        t.typeName = Text();
        break;
      case BinaryType::Class: {
        t.typeName = Text();
        t.library = LibraryName(I32());
        break;
      }
      default:
        break;
    }
    return t;
  }

  // Throws for an id not yet declared, so a library record must come before the first class that
  // uses it.
  const std::string& LibraryName(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail(Str("library id ", id, " was never declared"));
    return it->second;
  }

  BinaryType ReadBinaryType() {
    const uint8_t b = U8();
    if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail(Str("member type ", int(b)));
    return static_cast<BinaryType>(b);
  }

  int32_t ReadClass(uint8_t record) {
    Depth depth(*this);
    const int32_t id = I32();
    Define(id);
    ClassShape shape;
    // The record repeats an earlier class by id: names, types and library come from there and only
    // the values follow.
    if (record == kClassWithId) {
      const int32_t metadata = I32();
      auto it = shapes_.find(metadata);
      if (it == shapes_.end()) Fail(Str("class id ", metadata, " names no earlier class record"));
      shape = it->second;
    } else {
      shape.typeName = Text();
      const size_t count = Count("member count", limits_.maxMembers);
      for (size_t i = 0; i < count; ++i) shape.names.push_back(Text());
      std::vector<BinaryType> binaries;
      // The stream holds all names, then one type byte per member, then the extra type details, so
      // three passes are needed.
      for (size_t i = 0; i < count; ++i) binaries.push_back(ReadBinaryType());
      for (BinaryType b : binaries) shape.types.push_back(ReadTypeInfo(b));
      if (record == kClassWithMembersAndTypes) shape.library = LibraryName(I32());
      // Stored before the values are read, so an object nested in this one can already name this
      // id as its class.
      shapes_[id] = shape;
    }
    Spend(shape.types.size());
    Copy(Weight(shape));
    // Map nodes stay put while nested records add objects, so `o` stays valid.
    Object& o = graph_.objects[id];
    o.kind = Object::Kind::Class;
    o.typeName = shape.typeName;
    o.library = shape.library;
    o.memberNames = shape.names;
    o.memberTypes = shape.types;
    // A null run is refused for a member, so each read fills exactly one value and values stays in
    // step with memberNames.
    for (const MemberType& t : shape.types) o.values.push_back(ReadSlot(t, Where::Member).value);
    // Reached only when no slot threw; TakeWhole relies on this mark.
    complete_.insert(id);
    return id;
  }

  int32_t ReadArray(uint8_t record) {
    Depth depth(*this);
    const int32_t id = I32();
    Define(id);
    MemberType element;
    size_t length = 0;
    if (record == kBinaryArray) {
      const uint8_t shape = U8();
      if (shape != kSingle && shape != kSingleOffset) {
        Fail(Str("array shape ", int(shape), " (only one-dimensional arrays are supported)"));
      }
      const int32_t rank = I32();
      if (rank != 1) Fail(Str("an array of rank ", rank, " (only rank 1 is supported)"));
      length = Count("array length", limits_.maxArrayLength);
      if (shape == kSingleOffset) I32();  // lower bound: slots are kept in order regardless
      element = ReadTypeInfo(ReadBinaryType());
    } else {
      length = Count("array length", limits_.maxArrayLength);
      if (record == kArraySinglePrimitive) {
        element = ReadTypeInfo(BinaryType::Primitive);
      } else {
        element.binary = record == kArraySingleObject ? BinaryType::Object : BinaryType::String;
      }
    }
    Spend(length);
    Object& o = graph_.objects[id];
    o.kind = Object::Kind::Array;
    o.elementType = element;
    std::vector<Value>& values = o.values;
    // The declared length is not yet backed by data, so no more slots are reserved than bytes
    // left. Null runs can fill more slots than that, and the vector then grows.
    values.reserve(std::min(length, bytes_.size() - pos_));
    while (values.size() < length) {
      Item item = ReadSlot(element, Where::Element);
      // With length 5 and 3 values stored, a run of 2 fits and a run of 3 fails.
      if (item.nulls > length - values.size()) {
        Fail(Str("a run of ", item.nulls, " nulls overflows the array of ", length));
      }
      if (item.nulls > 0) {
        values.resize(values.size() + item.nulls);
      } else {
        values.push_back(std::move(item.value));
      }
    }
    complete_.insert(id);
    return id;
  }

  Item ReadSlot(const MemberType& t, Where where) {
    // Values of a declared primitive type stand bare, with no record byte before them.
    if (t.binary == BinaryType::Primitive) return {ReadPrimitive(t.primitive)};
    return ReadItem(where);
  }

  Value ReadPrimitive(Primitive p) {
    Value v;
    v.primitive = p;
    switch (p) {
      case Primitive::Boolean: {
        const uint8_t b = U8();
        if (b > 1) Fail(Str("a boolean byte of ", int(b)));
        v.kind = Value::Kind::Bool;
        v.boolean = b == 1;
        return v;
      }
      case Primitive::Char:
        v.kind = Value::Kind::Text;
        v.text = Utf8Char();
        return v;
      case Primitive::Decimal:
        v.kind = Value::Kind::Text;
        v.text = Text();
        return v;
      case Primitive::Double:
        v.kind = Value::Kind::Real;
        v.real = std::bit_cast<double>(Little(8));
        return v;
      case Primitive::Single:
        v.kind = Value::Kind::Real;
        // Goes through float because the four bytes are a float's bit pattern; widening to double
        // keeps the value exact.
        v.real = std::bit_cast<float>(static_cast<uint32_t>(Little(4)));
        return v;
      default:
        break;
    }
    const int size = FixedSize(p);
    if (size == 0) Fail(Str("primitive type ", int(p), " is not a value type"));
    uint64_t raw = Little(size);
    const bool isSigned = p == Primitive::SByte || p == Primitive::Int16 || p == Primitive::Int32 ||
                          p == Primitive::Int64 || p == Primitive::TimeSpan ||
                          p == Primitive::DateTime;
    // Extends the sign to 64 bits: the Int16 bytes FE FF give raw 0xFFFE, bit 15 is set, and
    // filling the bits above gives -2. At size 8 a shift by 64 would be undefined, hence the size
    // test.
    if (isSigned && size < 8 && (raw >> (8 * size - 1)) & 1) raw |= ~uint64_t(0) << (8 * size);
    v.kind = Value::Kind::Integer;
    // UInt64 values above the int64 range come out negative here; the bits are unchanged.
    v.integer = static_cast<int64_t>(raw);
    return v;
  }

  std::string Utf8Char() {
    const uint8_t lead = U8();
    const size_t extra = lead < 0x80    ? 0
                         : lead >= 0xf0 ? 3
                         : lead >= 0xe0 ? 2
                         : lead >= 0xc0 ? 1
                                        : 9;
    // 9 marks bytes 0x80 to 0xBF, which continue a character and cannot start one. A lead of 0xE2
    // takes 2 more bytes.
    if (extra == 9) Fail(Str("a character starting with byte ", int(lead)));
    Need(extra);
    std::string s(1, static_cast<char>(lead));
    s += bytes_.substr(pos_, extra);
    pos_ += extra;
    return s;
  }

  // References may point forward; strings referred to become text in place.
  void ResolveReferences() {
    for (auto& [id, object] : graph_.objects) {
      for (Value& v : object.values) {
        if (v.kind != Value::Kind::Reference) continue;
        auto s = strings_.find(v.reference);
        if (s != strings_.end()) {
          Copy(s->second.size());
          v = Value::String(s->second);
        } else if (!graph_.objects.count(v.reference)) {
          // Thrown directly because the whole stream has been read and a byte position would say
          // nothing here.
          throw ReadError(Str("object ", id, " refers to object ", v.reference,
                              ", which the stream does not hold"));
        }
      }
    }
  }

  static constexpr size_t kMaxSlots = 1u << 18;

  std::string_view bytes_;
  Limits limits_;
  size_t pos_ = 0;
  size_t depth_ = 0;
  size_t slots_ = 0;
  size_t copied_ = 0;
  Graph graph_;
  std::map<int32_t, std::string> strings_;
  std::map<int32_t, std::string> libraries_;
  std::map<int32_t, ClassShape> shapes_;
  std::set<int32_t> complete_;  // objects whose last slot has been read
};

}  // namespace

ReadResult Read(std::string_view bytes, const Limits& limits) {
  ReadResult result;
  // The Reader only views bytes, but the texts in the result are copies, so the caller may free
  // the input afterwards.
  Reader reader(bytes, limits);
  try {
    result.graph = reader.Run();
  } catch (const ReadError& e) {
    result.error = e.what();
    result.partial = reader.TakeWhole();
  } catch (const std::bad_alloc&) {
    // graph and partial are both left empty in this case.
    result.error = "out of memory while reading the stream";
  }
  return result;
}

}  // namespace sky::nrbf
