// The object-graph reader on untrusted bytes: no crash, no sanitizer report, and whatever it
// accepts writes out and reads back as the same graph.

#include <cstdint>

#include "FuzzSupport.h"
#include "engine/storage/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace nrbf = sky::nrbf;
  const nrbf::ReadResult first = nrbf::Read(sky::fuzz::Bytes(data, size));
  if (!first.graph) return 0;
  const std::string written = nrbf::Write(*first.graph);
  // Strings referred to many times are written once per use, so a small stream can grow.
  if (written.size() > nrbf::Limits{}.maxBytes) return 0;
  const nrbf::ReadResult again = nrbf::Read(written);
  if (!again.graph) sky::fuzz::Finding("a written graph does not read back: " + again.error);
  if (nrbf::Write(*again.graph) != written) sky::fuzz::Finding("rewriting changed the bytes");
  return 0;
}
