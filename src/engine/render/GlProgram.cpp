#include "engine/render/GlProgram.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sky {
namespace {

// File layout, host byte order (the file never leaves the device that wrote it):
// magic, u32 key length, key, u64 source hash, u32 binary format, u32 binary length,
// u64 binary hash, binary.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'O', 'G', '1'};

// WebGL has no program binaries (even the retrievable hint is an INVALID_ENUM there, and that
// stale error stops the interface renderer): the browser build never caches programs.
#ifdef __EMSCRIPTEN__
constexpr bool kProgramBinaries = false;
#else
constexpr bool kProgramBinaries = true;
#endif

// An empty path means caching is off. Being a function-local static, it is constructed on first
// use.
std::filesystem::path& CacheFolder() {
  static std::filesystem::path folder;
  return folder;
}

// A linked program is tens of kilobytes on the drivers we know; a cache file far past that is
// not one of ours and is never read whole.
constexpr size_t kMaxProgramBytes = size_t{8} << 20;

GlProgramCacheStats& Counts() {
  static GlProgramCacheStats counts;
  return counts;
}

uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 1469598103934665603ull) {
  // Unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

uint64_t SourceHash(const char* vs, const char* fs) {
  // The zero byte marks where one source ends, so "ab" with "c" hashes differently from "a" with
  // "bc".
  return Fnv1a(fs, Fnv1a(std::string_view("\0", 1), Fnv1a(vs)));
}

std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString returns null on an error, which a std::string cannot be built from.
  return s ? reinterpret_cast<const char*>(s) : "";
}

// A program binary only loads into the driver build that made it.
std::string DriverKey() {
  return GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

std::string FileName(uint64_t sourceHash) {
  char name[40];
  // The name takes 28 characters and the terminator, well within the 40.
  std::snprintf(name, sizeof(name), "program-%016llx.bin",
                static_cast<unsigned long long>(sourceHash));
  return name;
}

// Reads fixed-size fields off the front of the file; every read is bounds-checked.
class Reader {
 public:
  // Only views the bytes, as do the pieces Take returns, so the caller's string must outlive them.
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  template <class T>
  bool Read(T& out) {
    if (rest_.size() < sizeof(T)) return false;
    // The key before them has any length, so later fields may be unaligned; memcpy copes with that
    // where a cast would not.
    std::memcpy(&out, rest_.data(), sizeof(T));
    rest_.remove_prefix(sizeof(T));
    return true;
  }
  bool Take(size_t count, std::string_view& out) {
    if (rest_.size() < count) return false;
    out = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

template <class T>
void Append(std::string& out, const T& value) {
  // Copies the raw object bytes, so T must be a plain value without pointers.
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

GLuint Compile(GLenum type, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  *error = Str(type == GL_VERTEX_SHADER ? "vertex" : "fragment", " shader: ", log);
  glDeleteShader(shader);
  return 0;
}

GLuint CompileAndLink(const char* vs, const char* fs, bool retrievable, std::string* error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint program = glCreateProgram();
  // The hint takes effect at link time, so it has to come before glLinkProgram.
  if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[2048] = {};
  glGetProgramInfoLog(program, sizeof(log), nullptr, log);
  *error = Str("shader link: ", log);
  glDeleteProgram(program);
  return 0;
}

// The program from the cache file's bytes, or 0 with `why` set (empty when there is no file).
GLuint LoadCached(std::string_view bytes, uint64_t sourceHash, std::string* why) {
  Reader in(bytes);
  char magic[sizeof(kMagic)];
  uint32_t keyLength = 0, format = 0, length = 0;
  uint64_t storedSource = 0, storedBinary = 0;
  std::string_view key, binary;
  if (!in.Read(magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
    *why = "not a program cache file";
    return 0;
  }
  // Fields must be read in exactly the order Store appends them. Each `||` stops at the first
  // failure, so a length that runs past the end is caught by Take before the bytes are used.
  if (!in.Read(keyLength) || !in.Take(keyLength, key) || !in.Read(storedSource) ||
      !in.Read(format) || !in.Read(length) || !in.Read(storedBinary) || !in.Take(length, binary) ||
      !in.AtEnd()) {
    *why = "the file is cut short or has bytes after the program";
    return 0;
  }
  // A driver update changes this key, so the old file is turned down before its binary reaches the
  // new driver.
  if (key != DriverKey()) {
    std::string maker(key);
    for (char& c : maker) c = c == '\n' ? ',' : c;
    *why = Str("made by another driver (", maker, ")");
    return 0;
  }
  if (storedSource != sourceHash) {
    *why = "made from other shader sources";
    return 0;
  }
  if (Fnv1a(binary) != storedBinary) {
    *why = "the program bytes are damaged (checksum mismatch)";
    return 0;
  }
  const GLuint program = glCreateProgram();
  glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint ok = 0;
  // The driver may still refuse a binary that passed every check, and only the link status tells.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  glDeleteProgram(program);
  *why = "the driver refused the program";
  return 0;
}

// Failing to store costs nothing but a compile next time, so nothing is reported back to the
// caller.
void Store(const DataFolder& folder, const std::string& name, GLuint program, uint64_t sourceHash) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;  // the driver keeps no binaries
  std::string binary(static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  // Trims to what the driver really wrote, as the length and hash below must describe exactly
  // those bytes.
  binary.resize(static_cast<size_t>(written));
  const std::string key = DriverKey();
  std::string bytes(kMagic, sizeof(kMagic));
  Append(bytes, static_cast<uint32_t>(key.size()));
  bytes += key;
  Append(bytes, sourceHash);
  Append(bytes, static_cast<uint32_t>(format));
  Append(bytes, static_cast<uint32_t>(binary.size()));
  Append(bytes, Fnv1a(binary));
  bytes += binary;
  folder.RemoveStaleTemps(name);        // left by a run killed while writing this program
  folder.WriteFileAtomic(name, bytes);  // logs the file and the reason when it fails
}

}  // namespace

GLuint BuildGlProgram(const char* vs, const char* fs, std::string* error) {
  if (CacheFolder().empty()) {
    const GLuint program = CompileAndLink(vs, fs, false, error);
    if (program) ++Counts().compiled;
    return program;
  }
  const DataFolder folder(CacheFolder());
  const uint64_t hash = SourceHash(vs, fs);
  const std::string name = FileName(hash);
  // A file over the cap, a FIFO or a device in its place is reported and compiled over.
  if (std::optional<std::string> bytes = folder.ReadFile(name, kMaxProgramBytes)) {
    std::string why;
    if (const GLuint program = LoadCached(*bytes, hash, &why)) {
      ++Counts().loaded;
      return program;
    }
    ++Counts().rejected;
    Log::Warning(Str("shader cache ", folder.FilePath(name).string(), ": ", why,
                     "; compiling the program from source"));
  }
  const GLuint program = CompileAndLink(vs, fs, true, error);
  if (!program) return 0;
  ++Counts().compiled;
  Store(folder, name, program, hash);
  return program;
}

void SetGlProgramCacheFolder(std::filesystem::path folder) {
  CacheFolder() = kProgramBinaries ? std::move(folder) : std::filesystem::path();
}

GlProgramCacheStats GlProgramCacheCounts() {
  return Counts();
}

void ResetGlProgramCacheCounts() {
  Counts() = {};
}

}  // namespace sky
