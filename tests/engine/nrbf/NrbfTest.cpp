// The binary object-graph codec: what it writes reads back as the same graph, and bytes from
// anywhere (damaged, cut off, hostile) come back as an error with an offset, never a crash.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/Nrbf.h"

namespace sky::nrbf {
namespace {

// These small builders fill in just the fields that a type or value of that kind uses and leave
// the others at their defaults, which matters because graphs are compared as a whole.
MemberType Prim(Primitive p) {
  MemberType t;
  t.binary = BinaryType::Primitive;
  t.primitive = p;
  return t;
}

MemberType Cls(std::string name, std::string library) {
  MemberType t;
  t.binary = BinaryType::Class;
  t.typeName = std::move(name);
  t.library = std::move(library);
  return t;
}

// For member types that need no further detail, such as strings and plain object slots.
MemberType Of(BinaryType b) {
  MemberType t;
  t.binary = b;
  return t;
}

Value Typed(Primitive p, int64_t i) {
  Value v;
  v.kind = Value::Kind::Integer;
  v.primitive = p;
  v.integer = i;
  return v;
}

Value Real(Primitive p, double d) {
  Value v;
  v.kind = Value::Kind::Real;
  v.primitive = p;
  v.real = d;
  return v;
}

constexpr const char* kLib = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The records share one class layout, so a writer can describe it once. `name` and `next` are
// passed in as values so that a caller can choose a string, a reference or null. The wide number,
// -(2^40), does not fit 32 bits, and 0.5 is exact in single precision, so both must come back
// equal.
Object Record(int32_t n, Value name, Value next) {
  Object o;
  o.typeName = "Game.Item";
  o.library = kLib;
  o.memberNames = {"n", "name", "next", "wide", "ratio"};
  o.memberTypes = {Prim(Primitive::Int32), Of(BinaryType::String), Cls("Game.Item", kLib),
                   Prim(Primitive::Int64), Prim(Primitive::Single)};
  o.values = {Value::Int32(n), std::move(name), std::move(next),
              Typed(Primitive::Int64, -(int64_t(1) << 40)), Real(Primitive::Single, 0.5)};
  return o;
}

// A system-library root holding an array of records (with null runs of 1, 3 and 300), a boxed
// primitive, a primitive array, records that point at each other and at themselves.
Graph Sample() {
  Graph g;
  g.rootId = 1;
  Object& root = g.objects[1];
  root.typeName = "System.Collections.Generic.List`1[[Game.Item, Game]]";
  root.memberNames = {"_items", "_size", "_boxed", "_flags"};
  root.memberTypes = {Cls("Game.Item[]", kLib), Prim(Primitive::Int32), Of(BinaryType::Object),
                      Of(BinaryType::Object)};
  // The third member puts a bare number into an object slot, which makes it the boxed primitive.
  // Ids may have gaps: the flags array is 9 although the records end at 5.
  root.values = {Value::Ref(2), Value::Int32(3), Typed(Primitive::Int16, -7), Value::Ref(9)};
  Object& items = g.objects[2];
  items.kind = Object::Kind::Array;
  items.elementType = Cls("Game.Item", kLib);
  items.values = {Value::Ref(3), Value::Null(), Value::Ref(4), Value::Null(),
                  Value::Null(), Value::Null(), Value::Ref(5)};
  // Grows the array with 300 default values, more than a one-byte run count can hold, so the nulls
  // need the wider count or several runs. The reference added next closes the run and makes object
  // 3 shared.
  items.values.resize(items.values.size() + 300);
  items.values.push_back(Value::Ref(3));
  g.objects[3] = Record(1, Value::String("first"), Value::Ref(4));
  // Record 4 is its own `next`, so its reference is met while the object itself is still being
  // read.
  g.objects[4] = Record(2, Value::Null(), Value::Ref(4));
  g.objects[5] = Record(3, Value::String("tr\xc3\xa8s \xe4\xb8\xad"), Value::Null());
  // Two characters here take several bytes in UTF-8, so a length counted in characters would cut
  // the text short.
  Object& flags = g.objects[9];
  flags.kind = Object::Kind::Array;
  flags.elementType = Prim(Primitive::Boolean);
  flags.values = {Value::Bool(true), Value::Bool(false), Value::Bool(true)};
  return g;
}

TEST(Nrbf, WhatIsWrittenReadsBackAsTheSameGraph) {
  const Graph g = Sample();
  const std::string bytes = Write(g);
  const ReadResult back = Read(bytes);
  ASSERT_TRUE(back.graph) << back.error;
  EXPECT_EQ(*back.graph, g);
  // Repeated classes are written once with their member types, then by id.
  int fullRecords = 0;
  // Counts full class records by their layout: type byte 5, four bytes of id, then the name with
  // its length 9 in front, hence the offsets 5 and 6. A byte 5 elsewhere in the stream fails the
  // name comparison and is skipped. The sample has three records of this class, but one full
  // description is enough.
  for (size_t at = bytes.find("\x05"); at != std::string::npos; at = bytes.find('\x05', at + 1)) {
    if (bytes.compare(at + 5, 1, "\x09") == 0 && bytes.compare(at + 6, 9, "Game.Item") == 0)
      ++fullRecords;
  }
  EXPECT_EQ(fullRecords, 1);
}

TEST(Nrbf, LongStringsAndEmptyArraysRoundTrip) {
  Graph g;
  g.rootId = 7;
  Object& root = g.objects[7];
  root.typeName = "Holder";
  root.memberNames = {"text", "empty"};
  root.memberTypes = {Of(BinaryType::String), Of(BinaryType::ObjectArray)};
  // The length 70000 lies between 2^14 and 2^21, so its prefix takes three bytes of seven bits
  // each.
  root.values = {Value::String(std::string(70000, 'x')), Value::Ref(8)};
  g.objects[8].kind = Object::Kind::Array;  // object[] of length 0
  g.objects[8].elementType = Of(BinaryType::Object);
  const ReadResult back = Read(Write(g));
  ASSERT_TRUE(back.graph) << back.error;
  EXPECT_EQ(*back.graph, g);
}

// Little-endian helpers for hand-made streams.
std::string I32(int32_t v) {
  // Copies the integer as it lies in memory, so the result is little-endian on a little-endian
  // host.
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
std::string Header(int32_t root = 1) {
  // 17 bytes: record type 0, root id, header id, then major version 1 and minor version 0. The
  // zero byte is built by count because a literal "\0" would convert to an empty string.
  return std::string(1, '\0') + I32(root) + I32(-1) + I32(1) + I32(0);
}
// The length is written as a single byte, which holds for up to 127 bytes; from 128 on the top bit
// would mean that more length bytes follow.
std::string Lps(std::string_view s) {
  return std::string(1, static_cast<char>(s.size())) + std::string(s);
}
// A system class "C" whose one member "m" is an object slot, followed by `member`.
std::string ObjectHolder(int32_t id, const std::string& member) {
  // The caller supplies the record that fills the slot. An empty `member` leaves the slot open, so
  // whatever is appended next becomes its content.
  return "\x04" + I32(id) + Lps("C") + I32(1) + Lps("m") + std::string(1, '\x02') + member;
}

struct BadStream {
  const char* name;
  std::string bytes;
  const char* expect;  // part of the error
};

TEST(Nrbf, DamagedAndHostileStreamsAreErrorsNamingTheProblem) {
  const std::string end = "\x0b";
  std::string deep = Header();
  // Each holder lands in the open slot of the one before, giving 40 levels; the null after the
  // loop fills the innermost slot.
  for (int i = 1; i <= 40; ++i) deep += ObjectHolder(i, "");
  deep += "\x0a";
  // The string lengths use seven bits per byte: ff ff ff ff 07 gives 2^31 - 1, the largest value
  // allowed, while 7f as the fifth byte goes past it. Strings with zero bytes inside are built
  // with an explicit count, or they would end at the first zero.
  const std::vector<BadStream> cases = {
      {"empty", "", "empty"},
      {"no header", "\x0b", "header"},
      {"wrong version", std::string(1, '\0') + I32(1) + I32(-1) + I32(2) + I32(0) + end, "version"},
      {"no end record", Header() + ObjectHolder(1, "\x0a"), "before its end record"},
      {"bytes after the end", Header() + ObjectHolder(1, "\x0a") + end + "zz", "after the end"},
      {"unknown record", Header() + "\x63" + end, "unknown record type 99"},
      {"method call", Header() + "\x15" + end, "method call"},
      {"array length 2^31-1", Header() + "\x10" + I32(1) + I32(0x7fffffff) + end, "over the limit"},
      {"negative array length", Header() + "\x10" + I32(1) + I32(-5) + end, "negative"},
      {"string length 2^31-1", Header() + "\x06" + I32(1) + "\xff\xff\xff\xff\x07" + end,
       "bytes where"},
      {"string length over 2^31", Header() + "\x06" + I32(1) + "\xff\xff\xff\xff\x7f",
       "beyond 2^31"},
      {"member count 2^31-1", Header() + "\x04" + I32(1) + Lps("C") + I32(0x7fffffff) + end,
       "over the limit"},
      {"null run past the array", Header() + "\x10" + I32(1) + I32(3) + "\x0d\x05" + end,
       "overflows"},
      {"null count 2^30", Header() + "\x10" + I32(1) + I32(3) + "\x0e" + I32(1 << 30) + end,
       "over the limit"},
      {"null run in a member", Header() + ObjectHolder(1, "\x0d\x02") + end, "cannot stand here"},
      {"nesting 40 deep", deep + end, "nested deeper"},
      {"dangling reference", Header() + ObjectHolder(1, "\x09" + I32(42)) + end, "object 42"},
      {"id used twice", Header() + ObjectHolder(1, "\x0a") + ObjectHolder(1, "\x0a") + end,
       "used twice"},
      {"undeclared library", Header() + "\x05" + I32(1) + Lps("C") + I32(0) + I32(3) + end,
       "library id 3"},
      {"class id of nothing", Header() + "\x01" + I32(2) + I32(9) + end, "no earlier class"},
      {"boolean byte 7",
       Header() + "\x04" + I32(1) + Lps("C") + I32(1) + Lps("b") + std::string("\x00\x01\x07", 3) +
           end,
       "boolean"},
      {"untyped class", Header() + "\x02" + I32(1) + Lps("C") + I32(0) + end, "without member"},
      {"rectangular array",
       Header() + "\x07" + I32(1) + "\x02" + I32(2) + I32(1) + I32(1) + "\x02" + end,
       "only one-dimensional"},
      {"rank 2 array",
       Header() + "\x07" + I32(1) + std::string(1, '\0') + I32(2) + I32(1) + I32(1) + "\x02" + end,
       "rank 2"},
      {"null at the top level", Header() + "\x0a" + end, "cannot stand here"},
  };
  for (const BadStream& c : cases) {
    const ReadResult r = Read(c.bytes);
    EXPECT_FALSE(r.graph) << c.name;
    // Matching part of the message proves that the stream failed for the reason under test and not
    // for an earlier mistake in the hand-made bytes.
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(Nrbf, EveryCutOffAndMutatedStreamFailsCleanly) {
  const std::string bytes = Write(Sample());
  // Stops one short of the full length, so each prefix lacks at least the final end record and has
  // to fail; n = 0 covers the empty stream.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(Read(std::string_view(bytes).substr(0, n)).graph) << "cut at " << n;
  }
  // Damage: nothing is asserted about the outcome but that reading returns (the sanitiser
  // builds catch reads out of bounds and runaway allocations).
  std::mt19937 rng(7);
  // The fixed seed repeats the same damage on every run. A changed byte may fall inside text or a
  // number and leave a valid stream, so a graph is as acceptable as an error.
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = bytes;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) damaged[rng() % damaged.size()] = static_cast<char>(rng());
    const ReadResult r = Read(damaged);
    EXPECT_TRUE(r.graph || !r.error.empty());
  }
  for (int round = 0; round < 500; ++round) {
    // Keeps 0 to 17 bytes of the header. With all 17 the noise is read as records; with fewer it
    // also fills the rest of the header.
    std::string noise = Header().substr(0, rng() % 18);
    const size_t n = rng() % 200;
    for (size_t i = 0; i < n; ++i) noise += static_cast<char>(rng());
    const ReadResult r = Read(noise);
    EXPECT_TRUE(r.graph || !r.error.empty());
  }
}

TEST(Nrbf, SmallStreamsCannotAskForHugeCopies) {
  const std::string end = "\x0b";
  // One 1 MB string, then an object[] of 60000 references to it.
  std::string shared =
      Header() + ObjectHolder(1, "\x06" + I32(2) + "\x80\x80\x40" + std::string(1 << 20, 's'));
  shared += "\x10" + I32(3) + I32(60000);
  // Each reference costs five bytes in the stream, but would cost a copy of the 1 MB text in the
  // graph: about 60 GB in total from a stream of under 2 MB.
  for (int i = 0; i < 60000; ++i) shared += "\x09" + I32(2);
  // A class with 200 members of 1000-byte names, then 1000 more instances by class id.
  std::string wide = Header() + "\x04" + I32(1) + Lps("W") + I32(200);
  // The prefix e8 07 decodes to 104 + 7 * 128 = 1000, the length of the name after it.
  for (int i = 0; i < 200; ++i) wide += "\xe8\x07" + std::string(1000, char('a' + i % 26));
  // Three blocks of 200 bytes: the kind of each member (primitive), its primitive type (boolean),
  // and the first instance's values (false).
  wide += std::string(200, '\x00') + std::string(200, '\x01') + std::string(200, '\x00');
  // Each instance takes 209 bytes: type, own id, the id of the class to reuse, and 200 values.
  // Repeating the 200 names of 1000 bytes for all of them would come to about 200 MB.
  for (int i = 0; i < 1000; ++i) wide += "\x01" + I32(2 + i) + I32(1) + std::string(200, '\x00');
  for (const std::string& bytes : {shared + end, wide + end}) {
    const ReadResult r = Read(bytes);
    EXPECT_FALSE(r.graph);
    EXPECT_NE(r.error.find("copied more than"), std::string::npos) << r.error;
  }
}

TEST(Nrbf, NegativeIntegersOfEveryWidthReadBackNegative) {
  Graph g;
  g.rootId = 1;
  Object& root = g.objects[1];
  root.typeName = "Game.Numbers";
  root.library = kLib;
  const std::vector<std::pair<Primitive, int64_t>> numbers = {
      {Primitive::Int32, -1},        {Primitive::Int32, INT32_MIN}, {Primitive::Int32, -73},
      {Primitive::Int16, INT16_MIN}, {Primitive::SByte, -128},      {Primitive::Int64, INT64_MIN},
  };
  // Values are held in 64 bits, so a narrower one must be sign-extended when read: without that,
  // the Int32 -1 would come back as 4294967295. The minimum of each width is the edge case.
  for (const auto& [type, value] : numbers) {
    root.memberNames.push_back("m" + std::to_string(root.memberNames.size()));
    root.memberTypes.push_back(Prim(type));
    root.values.push_back(Typed(type, value));
  }
  const ReadResult back = Read(Write(g));
  ASSERT_TRUE(back.graph) << back.error;
  EXPECT_EQ(*back.graph, g);
}

// The object limit counts every object and string: exactly the limit reads, one more does not.
TEST(Nrbf, TheObjectLimitIsExact) {
  constexpr int kRecords = 9;
  Graph g;
  g.rootId = 1;
  Object& root = g.objects[1];
  root.kind = Object::Kind::Array;
  root.elementType = Of(BinaryType::Object);
  for (int i = 0; i < kRecords; ++i) {
    // `root` is used again after new objects are inserted, so the container of objects has to keep
    // references valid on insertion, as std::map does.
    root.values.push_back(Value::Ref(2 + i));
    g.objects[2 + i] = Record(i, Value::Null(), Value::Null());
  }
  const std::string bytes = Write(g);
  Limits limits;
  // The array itself and its 9 records make 10. The records have null names, so no strings add to
  // the count.
  limits.maxObjects = kRecords + 1;
  EXPECT_TRUE(Read(bytes, limits).graph) << Read(bytes, limits).error;
  limits.maxObjects = kRecords;
  const ReadResult refused = Read(bytes, limits);
  EXPECT_FALSE(refused.graph);
  EXPECT_NE(refused.error.find("more than 9 objects"), std::string::npos) << refused.error;
}

TEST(Nrbf, StreamsOverTheByteLimitAreRefusedUnread) {
  Limits small;
  // Less than the 17 bytes of a header, so even the first record would not fit.
  small.maxBytes = 16;
  const ReadResult r = Read(Write(Sample()), small);
  EXPECT_FALSE(r.graph);
  EXPECT_NE(r.error.find("allowed"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace sky::nrbf
