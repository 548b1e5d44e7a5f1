/*
 * Builds values whose kind and payload field agree, and looks up members by name and objects by
 * id.
 */
#include "engine/storage/Nrbf.h"

#include <utility>

namespace sky::nrbf {

Value Value::Bool(bool b) {
  Value v;
  v.kind = Kind::Bool;
  v.primitive = Primitive::Boolean;
  v.boolean = b;
  return v;
}

Value Value::Int32(int32_t i) {
  Value v;
  v.kind = Kind::Integer;
  v.primitive = Primitive::Int32;
  v.integer = i;
  return v;
}

Value Value::String(std::string s) {
  Value v;
  v.kind = Kind::Text;
  v.primitive = Primitive::String;
  v.text = std::move(s);
  return v;
}

Value Value::Ref(int32_t id) {
  Value v;
  v.kind = Kind::Reference;
  v.reference = id;
  return v;
}

const Value* Object::Member(std::string_view name) const {
  // Stops at the shorter list, since names and values are separate public vectors whose lengths
  // may differ. Of duplicate names the first wins.
  for (size_t i = 0; i < memberNames.size() && i < values.size(); ++i) {
    if (memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

const Object* Graph::Find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const Object* Graph::Resolve(const Value& v) const {
  return v.kind == Value::Kind::Reference ? Find(v.reference) : nullptr;
}

}  // namespace sky::nrbf
