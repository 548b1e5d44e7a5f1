#pragma once
// Shared by the scene tests: a component that writes every lifecycle callback it gets into one
// global call log, so a test can compare the exact order against a table.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace sky::testing {

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

// The label the next Recorder takes: AddComponent runs Awake before it returns, so the label
// has to be known when the component is constructed.
inline std::string& NextLabel() {
  static std::string label = "?";
  return label;
}

// Off: the per-frame callbacks are left out of the log, for tests about creation and removal.
inline bool& LogFrameCallbacks() {
  static bool on = true;
  return on;
}

class Recorder : public Component {
 public:
  std::string label = NextLabel();
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { NoteFrame("FixedUpdate"); }
  void Update() override { NoteFrame("Update"); }
  void LateUpdate() override { NoteFrame("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) { CallLog().push_back(label + "." + what); }
  void NoteFrame(const char* what) {
    if (LogFrameCallbacks()) Note(what);
  }
};

template <class T = Recorder>
T* AddRecorder(GameObject* go, const std::string& label) {
  NextLabel() = label;
  return go->AddComponent<T>();
}

inline void Mark(const std::string& text) {
  CallLog().push_back("|" + text);
}

}  // namespace sky::testing
