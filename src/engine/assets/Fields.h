#pragma once
// Scene fields: how a component's (or a nested record's) members are read from prefab JSON and
// how the references among them are pointed at the copies when a tree is instantiated.
// Supported member types: bool, integers, float, double, std::string, enums (numbers, or names
// via EnumNames), glm::vec2/3/4 (arrays; a vec4 also takes "#rrggbb[aa]" colours), glm::quat
// (Euler degrees), Ref<GameObject | Transform | component or interface> (object paths inside the
// prefab), AssetRef<T> (asset names), std::vector of any of these, and records with a static
// Describe(FieldSet<Record>&).

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {

struct AssetProblem {
  std::string file;
  std::string objectPath;
  std::string field;
  std::string message;
  std::string ToString() const;
};

struct FieldContext {
  std::string file;
  std::string objectPath;
  std::string field;
  std::vector<AssetProblem>* problems = nullptr;
  // Finds an object of the prefab being built by its path ("." is the object itself).
  std::function<GameObject*(std::string_view path)> findObject;

  void Error(std::string message) const;
};

// Names of an enum's values in order, for prefabs that spell them out; specialise per enum:
//   template <> struct EnumNames<GameState> { static constexpr const char* names[] = {...}; };
template <class E>
struct EnumNames;

std::string JsonTypeName(const nlohmann::json& v);

template <class M, class = void>
struct FieldCodec;

template <class M>
concept Described = requires(FieldSet<M>& f) {
  M::Describe(f);
};

template <class T>
class FieldSet {
 public:
  explicit FieldSet(std::vector<FieldInfo>& fields, std::vector<MessageInfo>* messages = nullptr)
      : fields_(fields), messages_(messages) {}

  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldSet& Field(const char* name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* target, const nlohmann::json& v, FieldContext& ctx) {
      FieldCodec<M>::Read(v, static_cast<T*>(target)->*member, ctx);
    };
    if constexpr (FieldCodec<M>::kHasRefs) {
      f.remap = [member](void* target, const CloneMap& map) {
        FieldCodec<M>::Remap(static_cast<T*>(target)->*member, map);
      };
    }
    if constexpr (std::is_copy_assignable_v<M>) {
      f.copy = [member](void* target, const void* source) {
        static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
      };
    }
    fields_.push_back(std::move(f));
    return *this;
  }

  // An animation-event / SendMessage handler.
  template <class C>
  requires std::is_base_of_v<C, T> FieldSet& Message(const char* name, void (C::*fn)()) {
    if (messages_) {
      messages_->push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    }
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
  std::vector<MessageInfo>* messages_;
};

// ---- codecs ----------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, bool& out, FieldContext& ctx);
};

// Whole numbers (a number written with a zero fraction counts) that the field's type can hold;
// anything else is an error and leaves the field as it was, never a wrapped or undefined value.
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, M& out, FieldContext& ctx) {
    using Limits = std::numeric_limits<M>;
    if (v.is_number_unsigned()) {
      const uint64_t n = v.get<uint64_t>();
      if (n > static_cast<uint64_t>(Limits::max())) return OutOfRange(v, ctx);
      out = static_cast<M>(n);
    } else if (v.is_number_integer()) {
      const int64_t n = v.get<int64_t>();
      if (!std::in_range<M>(n)) return OutOfRange(v, ctx);
      out = static_cast<M>(n);
    } else if (v.is_number_float() && v.get<double>() == std::trunc(v.get<double>())) {
      const double d = v.get<double>();
      // The bounds are powers of two (or next to them) and so exact as doubles.
      const double below = Limits::is_signed ? -std::ldexp(1.0, Limits::digits) - 1.0 : -1.0;
      const double above = std::ldexp(1.0, Limits::digits);
      if (!(d > below && d < above)) return OutOfRange(v, ctx);
      out = static_cast<M>(d);
    } else {
      ctx.Error("expected a whole number, got " + JsonTypeName(v));
    }
  }
  static void OutOfRange(const nlohmann::json& v, FieldContext& ctx) {
    ctx.Error("the whole number " + v.dump() + " is out of range (" +
              std::to_string(std::numeric_limits<M>::min()) + " to " +
              std::to_string(std::numeric_limits<M>::max()) + ")");
  }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, M& out, FieldContext& ctx) {
    if (!v.is_number()) {
      ctx.Error("expected a number, got " + JsonTypeName(v));
      return;
    }
    const double d = v.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<M>::max())) {
      ctx.Error("the number " + v.dump() + " is too large for this field");
      return;
    }
    out = static_cast<M>(d);
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, std::string& out, FieldContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, E& out, FieldContext& ctx) {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                                 : !std::in_range<int>(v.get<int64_t>())) {
        ctx.Error("the value " + v.dump() + " is out of range");
        return;
      }
      out = static_cast<E>(v.get<int>());
      return;
    }
    if constexpr (requires { EnumNames<E>::names; }) {
      if (v.is_string()) {
        const std::string s = v.get<std::string>();
        int i = 0;
        for (const char* name : EnumNames<E>::names) {
          if (s == name) {
            out = static_cast<E>(i);
            return;
          }
          ++i;
        }
        ctx.Error("unknown value '" + s + "'");
        return;
      }
    }
    ctx.Error("expected an enumeration value, got " + JsonTypeName(v));
  }
};

// glm vectors: [x, y, ...]; a vec4 also accepts "#rrggbb" / "#rrggbbaa".
void ReadFloats(const nlohmann::json& v, float* out, int n, FieldContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out,
                   FieldContext& ctx) {
    ReadFloats(v, &out[0], N, ctx);
  }
};

template <>
struct FieldCodec<glm::quat> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, glm::quat& out, FieldContext& ctx);
};

// Object references: a path inside the prefab, or null / "" for none.
GameObject* ReadObjectPath(const nlohmann::json& v, FieldContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void Read(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
    out.reset();
    GameObject* go = ReadObjectPath(v, ctx);
    if (!go) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      out = go;
    } else if constexpr (std::is_same_v<T, Transform>) {
      out = &go->transform();
    } else {
      T* c = go->GetComponent<T>();
      if (!c) {
        ctx.Error("object '" + v.get<std::string>() + "' has no component of the field's type");
        return;
      }
      out = c;
    }
  }
  static void Remap(Ref<T>& ref, const CloneMap& map) {
    Object* original = ObjectRegistry::Resolve(ref.id());
    Object* copy = map.Remap(original);
    if (copy != original) ref.rebind(copy->id());
  }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, AssetRef<T>& out, FieldContext& ctx) {
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_string()) {
      ctx.Error("expected an asset name, got " + JsonTypeName(v));
      return;
    }
    out = AssetRef<T>{v.get<std::string>()};
    if (!out.name.empty() && !AssetLookup<T>::Exists(out.name)) {
      ctx.Error("missing reference: no asset named '" + out.name + "'");
    }
  }
};

template <class X>
struct FieldCodec<std::vector<X>> {
  static constexpr bool kHasRefs = FieldCodec<X>::kHasRefs;
  static void Read(const nlohmann::json& v, std::vector<X>& out, FieldContext& ctx) {
    if (!v.is_array()) {
      ctx.Error("expected an array, got " + JsonTypeName(v));
      return;
    }
    out.clear();
    out.resize(v.size());
    const std::string field = ctx.field;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<X>::Read(v[i], out[i], ctx);
    }
    ctx.field = field;
  }
  static void Remap(std::vector<X>& list, const CloneMap& map) {
    if constexpr (kHasRefs) {
      for (X& x : list) FieldCodec<X>::Remap(x, map);
    }
  }
};

// Reads a JSON object into a described record: unknown keys are errors, missing keys keep defaults.
void ReadRecord(const nlohmann::json& v, void* record, const std::vector<FieldInfo>& fields,
                FieldContext& ctx);

template <class R>
requires Described<R>
struct FieldCodec<R> {
  static const std::vector<FieldInfo>& Fields() {
    static std::vector<FieldInfo> fields = [] {
      std::vector<FieldInfo> f;
      FieldSet<R> set(f);
      R::Describe(set);
      return f;
    }();
    return fields;
  }
  static constexpr bool kHasRefs = true;  // cheap to assume; records are small
  static void Read(const nlohmann::json& v, R& out, FieldContext& ctx) {
    ReadRecord(v, &out, Fields(), ctx);
  }
  static void Remap(R& record, const CloneMap& map) {
    for (const FieldInfo& f : Fields()) {
      if (f.remap) f.remap(&record, map);
    }
  }
};

}  // namespace sky
