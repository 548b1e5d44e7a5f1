/*
 * Turns an object graph into a stream of typed binary records that starts with a header and
 * finishes with an end marker. Writing starts at the root. Each reference met while a slot is
 * written queues its target, so objects come out in the order they are first reached, after the
 * record that points to them. Library and string records take their ids from one counter, which
 * the constructor sets by walking the same reachable objects beforehand. Tables of written classes
 * and libraries let later records refer back to earlier ones by id.
 */
#include "engine/storage/Nrbf.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "engine/storage/NrbfRecords.h"

namespace sky::nrbf {
namespace {

using namespace detail;

// Good for one Run: the buffer is moved out and neither the counter nor the tables are reset. The
// graph is held by reference and must outlive the writer.
class Writer {
 public:
  // New ids (libraries, strings) go above every id that is written. Only objects reachable from
  // the root count, so that objects left out cannot change the bytes of what is written.
  explicit Writer(const Graph& graph) : graph_(graph) {
    int32_t top = std::max<int32_t>(graph.rootId, 0);
    // Seeding the set with the root, and queuing an id only when its insert succeeds, makes the
    // walk end even when objects refer back to each other.
    std::set<int32_t> seen{graph.rootId};
    std::deque<int32_t> open{graph.rootId};
    while (!open.empty()) {
      const Object* object = graph.Find(open.front());
      open.pop_front();
      if (!object) continue;
      for (const Value& v : object->values) {
        if (v.kind != Value::Kind::Reference || !seen.insert(v.reference).second) continue;
        if (graph.Find(v.reference)) top = std::max(top, v.reference);
        open.push_back(v.reference);
      }
    }
    // For a root 1 that reaches objects 4 and 7, the first new id is 8.
    nextId_ = top + 1;
  }

  std::string Run() {
    U8(kHeader);
    I32(graph_.rootId);
    I32(-1);
    I32(1);
    I32(0);
    Schedule(graph_.rootId);
    // WriteObject can add to the queue while it drains, so the loop ends only once no written slot
    // has named a new object.
    while (!queue_.empty()) {
      const int32_t id = queue_.front();
      queue_.pop_front();
      WriteObject(id);
    }
    U8(kMessageEnd);
    return std::move(out_);
  }

 private:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  void I32(int32_t v) { Little(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
  // Low byte first, whatever the byte order of the machine: 0x01020304 in 4 bytes becomes 04 03 02
  // 01.
  void Little(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // The length prefix counts bytes, seven bits at a time from the low end, with the high bit set
  // while more follow. A length of 300 becomes AC 02; an empty text is a single 00.
  void Text(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    Raw(s.data(), s.size());
  }

  // Ids absent from the graph are turned away here, which is why WriteObject can dereference Find
  // without a check. Ids are never removed from the set, so shared or cyclic objects are written
  // once.
  void Schedule(int32_t id) {
    if (!graph_.Find(id) || !scheduled_.insert(id).second) return;
    queue_.push_back(id);
  }

  // Libraries are written once, before the first record that names them.
  int32_t Library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    // A new name emits a whole record on the spot, so the first call for a name has to fall
    // between records, not inside one.
    const int32_t id = nextId_++;
    libraries_.emplace(name, id);
    U8(kLibrary);
    I32(id);
    Text(name);
    return id;
  }

  // Called before a class or array record is opened, so that the Library call in TypeInfo, made in
  // mid-record, finds the name known and only returns its id.
  void DeclareLibraries(const MemberType& t) {
    if (t.binary == BinaryType::Class) Library(t.library);
  }

  void TypeInfo(const MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        Text(t.typeName);
        break;
      case BinaryType::Class:
        Text(t.typeName);
        I32(Library(t.library));
        break;
      default:
        break;
    }
  }

  void WriteObject(int32_t id) {
    const Object& o = *graph_.Find(id);
    if (o.kind == Object::Kind::Class) return WriteClass(id, o);
    WriteArray(id, o);
  }

  void WriteClass(int32_t id, const Object& o) {
    const std::pair<std::string, std::string> key{o.library, o.typeName};
    auto known = classes_.find(key);
    // The short form gives just the id of an earlier object whose layout is reused, so member
    // names and types must match exactly. The table keeps the first object of each library and
    // type name. With shapes A, B, A under one name, the first two are written in full and the
    // third points to the first.
    if (known != classes_.end() && SameShape(*graph_.Find(known->second), o)) {
      U8(kClassWithId);
      I32(id);
      I32(known->second);
    } else {
      if (known == classes_.end()) classes_.emplace(key, id);
      const int32_t library = o.library.empty() ? 0 : Library(o.library);
      for (const MemberType& t : o.memberTypes) DeclareLibraries(t);
      U8(o.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
      I32(id);
      Text(o.typeName);
      I32(static_cast<int32_t>(o.memberNames.size()));
      for (const std::string& name : o.memberNames) Text(name);
      // The kind bytes of all members come first and their extra details after them, so these two
      // loops cannot be merged.
      for (const MemberType& t : o.memberTypes) U8(static_cast<uint8_t>(t.binary));
      for (const MemberType& t : o.memberTypes) TypeInfo(t);
      if (!o.library.empty()) I32(library);
    }
    // Writes exactly one slot per declared member type: missing values are filled with a default
    // Value and surplus ones are left out.
    for (size_t i = 0; i < o.memberTypes.size(); ++i) {
      WriteSlot(o.memberTypes[i], i < o.values.size() ? o.values[i] : Value{});
    }
  }

  static bool SameShape(const Object& a, const Object& b) {
    return a.memberNames == b.memberNames && a.memberTypes == b.memberTypes;
  }

  void WriteArray(int32_t id, const Object& o) {
    const MemberType& e = o.elementType;
    const int32_t length = static_cast<int32_t>(o.values.size());
    // Primitive elements follow as bare values, since the type byte is given once for the whole
    // array. They skip WriteElements and its null folding.
    if (e.binary == BinaryType::Primitive) {
      U8(kArraySinglePrimitive);
      I32(id);
      I32(length);
      U8(static_cast<uint8_t>(e.primitive));
      for (const Value& v : o.values) WritePrimitive(e.primitive, v);
      return;
    }
    if (e.binary == BinaryType::Object || e.binary == BinaryType::String) {
      U8(e.binary == BinaryType::Object ? kArraySingleObject : kArraySingleString);
      I32(id);
      I32(length);
    } else {
      DeclareLibraries(e);
      U8(kBinaryArray);
      I32(id);
      U8(kSingle);
      I32(1);
      I32(length);
      U8(static_cast<uint8_t>(e.binary));
      TypeInfo(e);
    }
    WriteElements(e, o.values);
  }

  // Runs of nulls are folded the way .NET does: one null alone, up to 255 in a byte count.
  void WriteElements(const MemberType& e, const std::vector<Value>& values) {
    // No increment in the loop header: the index moves by one for a value and by the whole run for
    // nulls. Class members go straight to WriteSlot, so their nulls are not folded.
    for (size_t i = 0; i < values.size();) {
      if (values[i].kind != Value::Kind::Null) {
        WriteSlot(e, values[i++]);
        continue;
      }
      size_t run = 0;
      while (i + run < values.size() && values[i + run].kind == Value::Kind::Null) ++run;
      i += run;
      if (run == 1) {
        U8(kObjectNull);
      } else if (run < 256) {
        // A run of 255 still fits the byte; 256 would wrap to 0, so it takes the form with a
        // four-byte count.
        U8(kObjectNullMultiple256);
        U8(static_cast<uint8_t>(run));
      } else {
        U8(kObjectNullMultiple);
        I32(static_cast<int32_t>(run));
      }
    }
  }

  void WriteSlot(const MemberType& t, const Value& v) {
    // A slot declared primitive has no record byte, because the type is already in the class or
    // array record. Any other slot starts with one.
    if (t.binary == BinaryType::Primitive) return WritePrimitive(t.primitive, v);
    switch (v.kind) {
      case Value::Kind::Null:
        U8(kObjectNull);
        break;
      case Value::Kind::Text:
        U8(kObjectString);
        // Each text gets a fresh id, even when an equal text was written before.
        I32(nextId_++);
        Text(v.text);
        break;
      case Value::Kind::Reference:
        U8(kMemberReference);
        I32(v.reference);
        Schedule(v.reference);
        break;
      default:  // a boxed primitive in an object-typed slot
        U8(kMemberPrimitiveTyped);
        U8(static_cast<uint8_t>(v.primitive));
        WritePrimitive(v.primitive, v);
        break;
    }
  }

  // Char bytes go out with no length, Decimal as length-prefixed text, and the rest at their fixed
  // width.
  void WritePrimitive(Primitive p, const Value& v) {
    if (p == Primitive::Boolean) return U8(v.boolean ? 1 : 0);
    if (p == Primitive::Char) return Raw(v.text.data(), v.text.size());
    if (p == Primitive::Decimal) return Text(v.text);
    if (p == Primitive::Double) {
      const double d = v.real;
      return Little(std::bit_cast<uint64_t>(d), 8);
    }
    if (p == Primitive::Single) {
      const float f = static_cast<float>(v.real);
      return Little(std::bit_cast<uint32_t>(f), 4);
    }
    // Keeps only the low bytes the type needs: -2 as Int16 becomes FE FF.
    Little(static_cast<uint64_t>(v.integer), FixedSize(p));
  }

  const Graph& graph_;
  std::string out_;
  int32_t nextId_ = 1;
  std::deque<int32_t> queue_;
  std::set<int32_t> scheduled_;
  std::map<std::string, int32_t> libraries_;
  std::map<std::pair<std::string, std::string>, int32_t> classes_;
};

}  // namespace

// The result is raw bytes that may contain zeros, so rely on its size and not on a terminator.
std::string Write(const Graph& graph) {
  return Writer(graph).Run();
}

}  // namespace sky::nrbf
