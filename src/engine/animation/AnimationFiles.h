#pragma once
// Reading clips and controllers from JSON. Every problem names the file, where in it (track,
// state, transition) and what is wrong; what could be read is kept, so a bad key costs only that
// key. File formats (times in seconds, rotations as Euler degrees like prefabs):
//
//   clip:       {"length": 1, "loop": true,
//                "tracks": [{"path": "Hips/Spine", "position": [[0, [0, 1, 0]], ...],
//                            "rotation": [[0, [0, 90, 0]], ...], "scale": [[0, [1, 1, 1]]]}],
//                "floats": [{"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 1], [1,
//                0]]}], "events": [{"time": 0.4, "name": "Shoot"}]}
//   controller: {"parameters": [{"name": "Action", "type": "int", "default": 0},
//                               {"name": "Punch", "type": "trigger"}, {"name": "Open", "type":
//                               "bool"}],
//                "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "HumanoidIdle", "speed": 1, "loop": true}],
//                "transitions": [{"from": "Idle", "to": "Run", "duration": 0.15,
//                                 "conditions": [{"parameter": "Action", "mode": "equals", "value":
//                                 1}]},
//                                {"from": "AnyState", "to": "Punch", "conditions": [{"parameter":
//                                "Punch"}]},
//                                {"from": "Punch", "to": "Idle", "exitTime": 0.9, "duration":
//                                0.1}]}
//
// Condition modes: integers "equals" (the default), "notEquals", "greater", "less"; flags "if" /
// "ifNot" (or just "value": true / false); triggers need no mode. A transition needs conditions,
// an exit time, or both.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Fields.h"

namespace sky {

// The state name that stands for "from any state" in transitions.
inline constexpr std::string_view kAnyStateName = "AnyState";

std::unique_ptr<AnimationClip> ReadClip(std::string_view name, const nlohmann::json& doc,
                                        const std::string& file,
                                        std::vector<AssetProblem>& problems);
// Clip names are checked against the clip assets known at the time of the call.
std::unique_ptr<AnimatorController> ReadController(std::string_view name, const nlohmann::json& doc,
                                                   const std::string& file,
                                                   std::vector<AssetProblem>& problems);

// From JSON text (tests, tools): a parse error is one problem and yields an empty asset.
std::unique_ptr<AnimationClip> ClipFromText(std::string_view name, std::string_view text,
                                            const std::string& fileLabel,
                                            std::vector<AssetProblem>& problems);
std::unique_ptr<AnimatorController> ControllerFromText(std::string_view name, std::string_view text,
                                                       const std::string& fileLabel,
                                                       std::vector<AssetProblem>& problems);

// Asset loaders (AssetDatabase::AddLoader): read one file and add the asset under `name`.
void LoadClipFile(const std::string& name, const std::string& path,
                  std::vector<AssetProblem>& problems);
void LoadControllerFile(const std::string& name, const std::string& path,
                        std::vector<AssetProblem>& problems);

}  // namespace sky
