#pragma once
// --dump-guns FILE: the skins a player's skin file holds, one JSON object per line, e.g.
// {"index":0,"imagePath":"GunSkin0","unlocked":true}. Needs no window, assets or data folder.

#include <cstdio>
#include <string>

namespace sky::app {

// Prints the records of `path` to `out` and returns 0; a bad file: one line naming the file and
// the problem on `err`, and 1.
int DumpGuns(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace sky::app
