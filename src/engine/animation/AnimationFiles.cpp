/*
 * Turns JSON into finished clips and controllers, recording trouble as AssetProblem entries
 * instead of stopping at the first mistake. The file loaders and the text functions both parse
 * first, then hand the document to ReadClip or ReadController, which run one reader per section
 * and call Finish at the end. Controller sections are read in a fixed order, parameters, states,
 * transitions, because later ones look up names from earlier ones. A document that cannot be used
 * still yields an empty clip or a one-state controller, so callers get an object and not null.
 */
#include "engine/animation/AnimationFiles.h"

#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sky {

namespace {

using nlohmann::json;

// Collects problems for one file; `where` is the part of the file being read.
struct Reader {
  // Held by reference, so a Reader must not outlive the file name and problem list it was made
  // with. Section readers take the Reader by value: they share this list, but their changes to
  // `where` do not reach the caller.
  const std::string& file;
  std::vector<AssetProblem>& problems;
  std::string where;

  void Error(std::string_view field, std::string message) const {
    problems.push_back({file, where, std::string(field), std::move(message)});
  }

  // Unknown keys are reported, so a misspelt key is not silently ignored.
  void CheckKeys(const json& object, std::initializer_list<std::string_view> known) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || it.key() == k;
      if (!ok) Error(it.key(), "unknown key");
    }
  }

  // False means either absent or of the wrong type, and only the second is reported. `out` is
  // written on success alone, so whatever the caller put there beforehand serves as the default.
  // Boolean and Text work the same way.
  bool Number(const json& object, std::string_view key, float& out) const {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_number()) {
      Error(key, Str("expected a number, got ", JsonTypeName(*it)));
      return false;
    }
    out = it->get<float>();
    return true;
  }

  bool Boolean(const json& object, std::string_view key, bool& out) const {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
      Error(key, Str("expected true or false, got ", JsonTypeName(*it)));
      return false;
    }
    out = it->get<bool>();
    return true;
  }

  bool Text(const json& object, std::string_view key, std::string& out) const {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_string()) {
      Error(key, Str("expected text, got ", JsonTypeName(*it)));
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

  // The array under `key`, or null (with a problem when it is there but not an array).
  const json* Array(const json& object, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
      Error(key, Str("expected an array, got ", JsonTypeName(*it)));
      return nullptr;
    }
    return &*it;
  }
};

// May leave `out` partly written when it fails, for example after [1, 2, "x"], so callers must
// drop the value on false.
bool ReadVec3(const json& v, glm::vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// Keys are [time, value] pairs; `value` reads one value and says whether it was well formed.
template <class V, class ReadValue>
void ReadKeys(const Reader& r, const json& track, std::string_view key,
              std::vector<Keyframe<V>>& out, const char* expected, ReadValue readValue) {
  const json* keys = r.Array(track, key);
  if (!keys) return;
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    // Names the key by its place in the file, such as "position[2]", which stays right even when
    // earlier keys were skipped.
    const std::string field = Str(key, "[", i, "]");
    // The size test comes before k[0] and k[1] are touched, so a short pair is reported and never
    // indexed.
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      r.Error(field, "expected a key [time, value]");
      continue;
    }
    Keyframe<V> frame;
    frame.time = k[0].get<float>();
    if (frame.time < 0.0f) {
      r.Error(field, "time is negative");
      continue;
    }
    if (!readValue(k[1], frame.value)) {
      r.Error(field, Str("expected ", expected, " as the value"));
      continue;
    }
    // Keys are stored in file order; AnimationClip::Finish sorts them later.
    out.push_back(frame);
  }
}

// Appends one TransformTrack per object in "tracks". An entry that is not an object is skipped,
// while a track with some bad keys is kept with the good ones.
void ReadTransformTracks(Reader r, const json& doc, AnimationClip& clip) {
  const json* tracks = r.Array(doc, "tracks");
  if (!tracks) return;
  for (size_t i = 0; i < tracks->size(); ++i) {
    const json& t = (*tracks)[i];
    r.where = Str("tracks[", i, "]");
    if (!t.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(t, {"path", "position", "rotation", "scale"});
    TransformTrack track;
    r.Text(t, "path", track.path);
    // A repeated path is reported, but the second track is still added. A missing path reads as
    // "", the animator's own object, so two tracks without a path count as a repeat.
    for (const TransformTrack& other : clip.transforms) {
      if (other.path == track.path) r.Error("path", Str("path '", track.path, "' appears twice"));
    }
    ReadKeys(r, t, "position", track.position, "[x, y, z]", ReadVec3);
    ReadKeys(r, t, "scale", track.scale, "[x, y, z]", ReadVec3);
    ReadKeys(r, t, "rotation", track.rotation, "Euler degrees [x, y, z]",
             [](const json& v, glm::quat& out) {
               glm::vec3 euler;
               if (!ReadVec3(v, euler)) return false;
               // The file holds degrees and glm expects radians: [0, 90, 0] becomes a quarter turn
               // about y.
               out = glm::quat(glm::radians(euler));
               return true;
             });
    clip.transforms.push_back(std::move(track));
  }
}

// Works like ReadTransformTracks, but drops a track whose property is unusable, since its keys
// would then have nothing to drive.
void ReadFloatTracks(Reader r, const json& doc, AnimationClip& clip) {
  const json* tracks = r.Array(doc, "floats");
  if (!tracks) return;
  for (size_t i = 0; i < tracks->size(); ++i) {
    const json& t = (*tracks)[i];
    r.where = Str("floats[", i, "]");
    if (!t.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(t, {"path", "property", "keys"});
    FloatTrack track;
    r.Text(t, "path", track.path);
    // Only the presence of a dot is checked here; whether the type and property exist is not.
    if (!r.Text(t, "property", track.property) || track.property.find('.') == std::string::npos) {
      r.Error("property", "needs a property named \"Type.property\"");
      continue;
    }
    ReadKeys(r, t, "keys", track.keys, "a number", [](const json& v, float& out) {
      if (!v.is_number()) return false;
      out = v.get<float>();
      return true;
    });
    clip.floats.push_back(std::move(track));
  }
}

// Keeps an event only when it has both a valid time and a handler name. Order in the file does not
// matter, as Finish sorts events by time.
void ReadEvents(Reader r, const json& doc, AnimationClip& clip) {
  const json* events = r.Array(doc, "events");
  if (!events) return;
  for (size_t i = 0; i < events->size(); ++i) {
    const json& e = (*events)[i];
    r.where = Str("events[", i, "]");
    if (!e.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(e, {"time", "name"});
    AnimationEvent event;
    // The Number call must come first: event.time starts at 0, so the range test alone would let a
    // missing time through as 0.
    if (!r.Number(e, "time", event.time) || event.time < 0.0f) {
      r.Error("time", "needs a time of 0 or more");
      continue;
    }
    if (!r.Text(e, "name", event.name) || event.name.empty()) {
      r.Error("name", "needs the name of the handler to call");
      continue;
    }
    clip.events.push_back(std::move(event));
  }
}

// ---- controllers -----------------------------------------------------------------------------

void ReadParameters(Reader r, const json& doc, AnimatorController& c) {
  const json* list = r.Array(doc, "parameters");
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    r.where = Str("parameters[", i, "]");
    if (!p.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(p, {"name", "type", "default"});
    AnimatorParameter param;
    if (!r.Text(p, "name", param.name) || param.name.empty()) {
      r.Error("name", "needs a name");
      continue;
    }
    // Conditions find their parameter by name, so a second one with the same name is refused and
    // the first stays.
    if (c.FindParameter(param.name) >= 0) {
      r.Error("name", Str("parameter '", param.name, "' is declared twice"));
      continue;
    }
    // The type is optional and falls back to int; Text leaves this value alone when the key is
    // absent.
    std::string type = "int";
    r.Text(p, "type", type);
    if (type == "int") {
      param.type = AnimatorParameterType::Int;
    } else if (type == "bool") {
      param.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
      param.type = AnimatorParameterType::Trigger;
    } else {
      r.Error("type", Str("unknown type '", type, "' (int, bool or trigger)"));
      continue;
    }
    // Flags are stored as 1 or 0 in the same field as integers. A trigger takes no default, so
    // giving one is reported. For an int, 1.0 does not fit either, because the JSON library parses
    // it as a floating-point number. The parameter is added in each of these cases, with its
    // initial default.
    if (auto it = p.find("default"); it != p.end()) {
      if (param.type == AnimatorParameterType::Int && it->is_number_integer()) {
        param.defaultValue = it->get<int>();
      } else if (param.type == AnimatorParameterType::Bool && it->is_boolean()) {
        param.defaultValue = it->get<bool>() ? 1 : 0;
      } else {
        r.Error("default", Str("does not fit a parameter of type ", type));
      }
    }
    c.parameters.push_back(std::move(param));
  }
}

// Appends the usable states to the controller, whose clips should be loaded by now: both the
// existence check and the loop default look at the clip while the state is being read.
void ReadStates(Reader r, const json& doc, AnimatorController& c) {
  const json* list = r.Array(doc, "states");
  // Covers a missing key, a value that is not an array and an empty array alike. ReadController
  // then supplies a placeholder state.
  if (!list || list->empty()) {
    r.where = "";
    r.Error("states", "a controller needs at least one state");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& s = (*list)[i];
    r.where = Str("states[", i, "]");
    if (!s.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(s, {"name", "clip", "speed", "loop"});
    AnimatorState state;
    if (!r.Text(s, "name", state.name) || state.name.empty()) {
      r.Error("name", "needs a name");
      continue;
    }
    // From here on problems name the state instead of its index, which is easier to find in a long
    // file.
    r.where = Str("state '", state.name, "'");
    // "AnyState" is reserved, because a transition's "from" gives it a special meaning; a state
    // with that name could not be told apart from it.
    if (state.name == kAnyStateName || c.FindState(state.name) >= 0) {
      r.Error("name", Str("the name '", state.name, "' is taken"));
      continue;
    }
    std::string clipName;
    // A state may leave out its clip. A name that matches no clip is reported, yet the state is
    // kept so that transitions to and from it still resolve.
    if (r.Text(s, "clip", clipName) && !clipName.empty()) {
      state.clip = AssetRef<AnimationClip>(clipName);
      if (!AssetLookup<AnimationClip>::Exists(clipName)) {
        r.Error("clip", Str("missing reference: no clip named '", clipName, "'"));
      }
    }
    // The clip's own loop flag is copied as the default, then a "loop" key in the state overrides
    // it. A looping clip in a state with "loop": false therefore plays once.
    state.loop = state.clip ? state.clip->loop : false;
    r.Boolean(s, "loop", state.loop);
    r.Number(s, "speed", state.speed);
    if (state.speed < 0.0f) {
      r.Error("speed", "is negative; clips only play forwards");
      state.speed = 0.0f;
    }
    c.states.push_back(std::move(state));
  }
}

// Reads one condition against the parameters already in `c`, whose declared type decides which
// modes and values are accepted. A false return comes with a reported problem, and `out` may then
// be half filled.
bool ReadCondition(const Reader& r, const json& j, const AnimatorController& c,
                   AnimatorCondition& out) {
  std::string name;
  // The object test has to come first, since the key lookup in Text is only meant for objects.
  if (!j.is_object() || !r.Text(j, "parameter", name)) {
    r.Error("", "needs the parameter it tests");
    return false;
  }
  r.CheckKeys(j, {"parameter", "mode", "value"});
  // Stored as an index into c.parameters, so that list must not be reordered after conditions are
  // read.
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0) {
    r.Error("parameter", Str("no parameter named '", name, "'"));
    return false;
  }
  const AnimatorParameterType type = c.parameters[out.parameter].type;
  std::string mode;
  r.Text(j, "mode", mode);
  auto value = j.find("value");
  // A trigger needs nothing but its name. The mode "trigger" may be spelled out, and a "value" key
  // is accepted but not read.
  if (type == AnimatorParameterType::Trigger) {
    if (!mode.empty() && mode != "trigger") {
      r.Error("mode", Str("'", name, "' is a trigger; it takes no mode"));
      return false;
    }
    out.mode = ConditionMode::Trigger;
    return true;
  }
  if (type == AnimatorParameterType::Bool) {
    // Value and mode combine into one wanted state. With neither given, the flag must be true;
    // "value": false alone gives IfNot; "ifNot" together with "value": false turns it round twice
    // and gives If.
    bool wanted = true;
    if (value != j.end() && !value->is_boolean()) {
      r.Error("value", Str("'", name, "' is a flag; the value is true or false"));
      return false;
    }
    if (value != j.end()) wanted = value->get<bool>();
    if (mode == "ifNot") {
      wanted = !wanted;
    } else if (!mode.empty() && mode != "if") {
      r.Error("mode", Str("'", name, "' is a flag; modes are if and ifNot"));
      return false;
    }
    out.mode = wanted ? ConditionMode::If : ConditionMode::IfNot;
    return true;
  }
  // Integer conditions have no default value to compare with, so the key is required, and 1.0 is
  // refused just as 1.5 is.
  if (value == j.end() || !value->is_number_integer()) {
    r.Error("value", Str("'", name, "' is an integer; the condition needs a whole-number value"));
    return false;
  }
  out.value = value->get<int>();
  if (mode.empty() || mode == "equals") {
    out.mode = ConditionMode::Equals;
  } else if (mode == "notEquals") {
    out.mode = ConditionMode::NotEqual;
  } else if (mode == "greater") {
    out.mode = ConditionMode::Greater;
  } else if (mode == "less") {
    out.mode = ConditionMode::Less;
  } else {
    r.Error("mode", Str("unknown mode '", mode, "' (equals, notEquals, greater, less)"));
    return false;
  }
  return true;
}

// Resolves state names to indices and appends the transitions that can be used. It needs the
// parameters and states to be complete, so it runs last. A transition with an unknown end or a bad
// condition is dropped whole, whereas a negative time is reported and set to 0.
void ReadTransitions(Reader r, const json& doc, AnimatorController& c) {
  const json* list = r.Array(doc, "transitions");
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& t = (*list)[i];
    r.where = Str("transitions[", i, "]");
    if (!t.is_object()) {
      r.Error("", "expected an object");
      continue;
    }
    r.CheckKeys(
        t, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    std::string from, to;
    r.Text(t, "from", from);
    r.Text(t, "to", to);
    r.where = Str("transition ", from, " -> ", to);
    AnimatorTransition tr;
    // "AnyState" maps to the marker kAnyState instead of an index. The failure test below
    // therefore checks the name as well, so that the marker is not taken for a failed lookup. As a
    // target it is refused, because no state can bear that name.
    tr.from = from == kAnyStateName ? kAnyState : c.FindState(from);
    tr.to = c.FindState(to);
    if (from != kAnyStateName && tr.from < 0) {
      r.Error("from", Str("no state named '", from, "'"));
      continue;
    }
    if (tr.to < 0) {
      r.Error("to", Str("no state named '", to, "'"));
      continue;
    }
    // The flag records that the key was given, which the number alone cannot show: an exit time of
    // 0 still counts as one. A negative value becomes 0 and keeps the flag set.
    tr.hasExitTime = r.Number(t, "exitTime", tr.exitTime);
    if (tr.exitTime < 0.0f) {
      r.Error("exitTime", "is negative");
      tr.exitTime = 0.0f;
    }
    r.Number(t, "duration", tr.duration);
    r.Number(t, "offset", tr.offset);
    if (tr.duration < 0.0f) {
      r.Error("duration", "is negative");
      tr.duration = 0.0f;
    }
    r.Boolean(t, "canTransitionToSelf", tr.canTransitionToSelf);
    bool conditionsOk = true;
    // The loop goes on after a bad condition, so one load reports the problems of them all before
    // the transition is dropped.
    if (const json* conditions = r.Array(t, "conditions")) {
      for (const json& j : *conditions) {
        AnimatorCondition condition;
        if (ReadCondition(r, j, c, condition)) {
          tr.conditions.push_back(condition);
        } else {
          conditionsOk = false;
        }
      }
    }
    if (!conditionsOk) continue;  // a half-read condition list would fire too early
    if (tr.conditions.empty() && !tr.hasExitTime) {
      r.Error("", "has neither conditions nor an exit time, so it could never wait");
      continue;
    }
    c.transitions.push_back(std::move(tr));
  }
}

// What a controller that could not be read at all plays: one state that holds the pose.
std::unique_ptr<AnimatorController> EmptyController(std::string_view name) {
  auto c = std::make_unique<AnimatorController>();
  c->name = std::string(name);
  c->states.push_back({"Empty", {}, 1.0f, false});
  c->Finish();
  return c;
}

// Turns the JSON library's exceptions into one problem and an empty optional, so a malformed file
// does not throw through the loaders.
std::optional<json> Parse(std::string_view text, const std::string& file,
                          std::vector<AssetProblem>& problems) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {  // a syntax error or a number out of range
    problems.push_back({file, "", "", Str("is not valid JSON: ", e.what())});
    return std::nullopt;
  }
}

std::optional<json> ParseFile(const std::string& path, std::vector<AssetProblem>& problems) {
  // Binary mode keeps line endings untranslated, so positions in a parse error match the bytes of
  // the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back({path, "", "", "cannot be read"});
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path, problems);
}

}  // namespace

// Builds a clip from a parsed document and does not return null. If the document is not an object,
// the clip has only its name and a length of 0.
std::unique_ptr<AnimationClip> ReadClip(std::string_view name, const json& doc,
                                        const std::string& file,
                                        std::vector<AssetProblem>& problems) {
  auto clip = std::make_unique<AnimationClip>();
  clip->name = std::string(name);
  Reader r{file, problems, ""};
  if (!doc.is_object()) {
    r.Error("", "a clip file holds one JSON object");
    return clip;
  }
  r.CheckKeys(doc, {"length", "loop", "tracks", "floats", "events"});
  r.Number(doc, "length", clip->length);
  r.Boolean(doc, "loop", clip->loop);
  // Zero makes Finish take the length from the content: with -2 in the file and the last key at
  // 1.5, the clip ends up 1.5 s long.
  if (clip->length < 0.0f) {
    r.Error("length", "is negative");
    clip->length = 0.0f;
  }
  ReadTransformTracks(r, doc, *clip);
  ReadFloatTracks(r, doc, *clip);
  ReadEvents(r, doc, *clip);
  // Has to follow the three section readers, as it sorts what they added and measures the last key
  // or event.
  clip->Finish();
  return clip;
}

// Builds a controller from a parsed document, with at least one state in it whatever the file
// held.
std::unique_ptr<AnimatorController> ReadController(std::string_view name, const json& doc,
                                                   const std::string& file,
                                                   std::vector<AssetProblem>& problems) {
  Reader r{file, problems, ""};
  if (!doc.is_object()) {
    r.Error("", "a controller file holds one JSON object");
    return EmptyController(name);
  }
  auto c = std::make_unique<AnimatorController>();
  c->name = std::string(name);
  r.CheckKeys(doc, {"parameters", "defaultState", "states", "transitions"});
  ReadParameters(r, doc, *c);
  ReadStates(r, doc, *c);
  // Reached when "states" is missing or none of its entries was usable. It comes before the
  // default state and the transitions are resolved, so they look up names in the final list.
  if (c->states.empty()) c->states.push_back({"Empty", {}, 1.0f, false});
  std::string defaultState;
  if (r.Text(doc, "defaultState", defaultState)) {
    // An unknown name leaves a negative index here when Finish is called. Without the key, the
    // field keeps its initial value.
    c->defaultState = c->FindState(defaultState);
    if (c->defaultState < 0) {
      r.where = "";
      r.Error("defaultState", Str("no state named '", defaultState, "'; the first state is used"));
    }
  }
  ReadTransitions(r, doc, *c);
  c->Finish();
  return c;
}

// `fileLabel` only names the source in problems; no file is opened.
std::unique_ptr<AnimationClip> ClipFromText(std::string_view name, std::string_view text,
                                            const std::string& fileLabel,
                                            std::vector<AssetProblem>& problems) {
  std::optional<json> doc = Parse(text, fileLabel, problems);
  if (!doc) {
    auto empty = std::make_unique<AnimationClip>();
    empty->name = std::string(name);
    return empty;
  }
  return ReadClip(name, *doc, fileLabel, problems);
}

std::unique_ptr<AnimatorController> ControllerFromText(std::string_view name, std::string_view text,
                                                       const std::string& fileLabel,
                                                       std::vector<AssetProblem>& problems) {
  std::optional<json> doc = Parse(text, fileLabel, problems);
  if (!doc) return EmptyController(name);
  return ReadController(name, *doc, fileLabel, problems);
}

// Adds a clip under `name` even when the file cannot be read or parsed; the problems list is the
// only sign of failure.
void LoadClipFile(const std::string& name, const std::string& path,
                  std::vector<AssetProblem>& problems) {
  std::optional<json> doc = ParseFile(path, problems);
  std::unique_ptr<AnimationClip> clip;
  if (doc) {
    clip = ReadClip(name, *doc, path, problems);
  } else {
    clip = std::make_unique<AnimationClip>();  // keeps controllers that name it loadable
    clip->name = name;
  }
  Assets<AnimationClip>::Add(name, std::move(clip));
}

// Clips must be loaded before this runs, or ReadController reports the ones it names as missing
// and their loop flags are not picked up.
void LoadControllerFile(const std::string& name, const std::string& path,
                        std::vector<AssetProblem>& problems) {
  std::optional<json> doc = ParseFile(path, problems);
  // Prefabs may still name a controller that failed to parse; they get one that holds the pose.
  Assets<AnimatorController>::Add(
      name, doc ? ReadController(name, *doc, path, problems) : EmptyController(name));
}

}  // namespace sky
