/*
 * Turns JSON values into typed fields and reports each mismatch with its file, object and field.
 * Readers leave their target untouched when a value has the wrong shape, so the default survives;
 * ReadRecord applies this field by field to nested objects, extending the field name in the
 * context as it goes down.
 */
#include "engine/assets/Fields.h"

#include <cstdlib>

namespace sky {

std::string AssetProblem::ToString() const {
  std::string s = file;
  if (!objectPath.empty()) s += ": object '" + objectPath + "'";
  if (!field.empty()) s += ": field '" + field + "'";
  return s + ": " + message;
}

void FieldContext::Error(std::string message) const {
  // Without a problem list the message is dropped.
  if (problems) problems->push_back({file, objectPath, field, std::move(message)});
}

std::string JsonTypeName(const nlohmann::json& v) {
  if (v.is_number()) return "a number";
  if (v.is_string()) return "text \"" + v.get<std::string>() + "\"";
  if (v.is_boolean()) return "true/false";
  if (v.is_array()) return "an array";
  if (v.is_object()) return "an object";
  if (v.is_null()) return "null";
  return v.type_name();
}

void FieldCodec<bool>::Read(const nlohmann::json& v, bool& out, FieldContext& ctx) {
  if (v.is_boolean()) {
    out = v.get<bool>();
  } else {
    ctx.Error("expected true or false, got " + JsonTypeName(v));
  }
}

void FieldCodec<std::string>::Read(const nlohmann::json& v, std::string& out, FieldContext& ctx) {
  if (v.is_string()) {
    out = v.get<std::string>();
  } else {
    ctx.Error("expected text, got " + JsonTypeName(v));
  }
}

namespace {

// Reads #rrggbb or #rrggbbaa into four floats from 0 to 1, and only when the target has four. The
// digits are checked before anything is written, because strtol would quietly stop at a bad one.
bool ReadHexColour(const std::string& s, float* out, int n) {
  if (n != 4 || (s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (i == 3 && s.size() == 7) {
      out[3] = 1.0f;
      break;
    }
    // For "#ff8000" the pairs ff, 80 and 00 give 1, 128/255 (about 0.502) and 0, and alpha becomes
    // 1 above.
    out[i] = std::strtol(s.substr(1 + 2 * i, 2).c_str(), nullptr, 16) / 255.0f;
  }
  return true;
}

}  // namespace

void ReadFloats(const nlohmann::json& v, float* out, int n, FieldContext& ctx) {
  if (v.is_string()) {
    if (!ReadHexColour(v.get<std::string>(), out, n)) {
      ctx.Error("expected " + std::to_string(n) + " numbers" +
                (n == 4 ? " or a #rrggbb colour" : "") + ", got " + JsonTypeName(v));
    }
    return;
  }
  // A colour may leave out its alpha.
  const bool sizeOk = v.is_array() && (v.size() == size_t(n) || (n == 4 && v.size() == 3));
  if (!sizeOk) {
    ctx.Error("expected an array of " + std::to_string(n) + " numbers, got " + JsonTypeName(v));
    return;
  }
  // All elements are checked before the first is stored, so a bad one cannot leave a half-written
  // vector.
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      ctx.Error("expected numbers only, element " + std::to_string(i) + " is " +
                JsonTypeName(v[i]));
      return;
    }
  }
  for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
  if (v.size() == 3 && n == 4) out[3] = 1.0f;
}

void FieldCodec<glm::quat>::Read(const nlohmann::json& v, glm::quat& out, FieldContext& ctx) {
  glm::vec3 euler(0.0f);
  // ReadFloats returns no result, so a problem list that has grown is the sign of a bad value; the
  // old rotation is then kept.
  const size_t before = ctx.problems ? ctx.problems->size() : 0;
  ReadFloats(v, &euler[0], 3, ctx);
  if (ctx.problems && ctx.problems->size() != before) return;
  // Files give angles in degrees: [0, 90, 0] becomes about (0, 1.571, 0) radians before the
  // conversion to a quaternion.
  out = glm::quat(glm::radians(euler));
}

// Null and empty text both mean "no object" and are not problems; a path that finds nothing is.
GameObject* ReadObjectPath(const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) {
    ctx.Error("expected an object path, got " + JsonTypeName(v));
    return nullptr;
  }
  const std::string path = v.get<std::string>();
  if (path.empty()) return nullptr;
  GameObject* go = ctx.findObject ? ctx.findObject(path) : nullptr;
  if (!go) ctx.Error("missing reference: no object at path '" + path + "'");
  return go;
}

void ReadRecord(const nlohmann::json& v, void* record, const std::vector<FieldInfo>& fields,
                FieldContext& ctx) {
  if (!v.is_object()) {
    ctx.Error("expected an object, got " + JsonTypeName(v));
    return;
  }
  const std::string outer = ctx.field;
  for (const auto& [key, value] : v.items()) {
    // Nested names build up with dots: key "x" inside "Gun.recoil" is reported as "Gun.recoil.x".
    ctx.field = outer.empty() ? key : outer + "." + key;
    const FieldInfo* info = nullptr;
    for (const FieldInfo& f : fields) {
      if (f.name == key) info = &f;
    }
    if (!info) {
      ctx.Error("unknown field");
      continue;
    }
    info->read(record, value, ctx);
  }
  // The caller goes on using this context, so its field name must be put back, or later problems
  // would carry the last key read here.
  ctx.field = outer;
}

}  // namespace sky
