/*
 * Tests the frame reader on inputs fed in pieces of several sizes, and the conversion between file
 * URIs and paths on both platforms.
 */
#include "lsp/framing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/uri.h"
#include "support/test_util.h"

namespace qblx::lsp {
namespace {

// Reads every frame of `input` handed over in pieces of `piece` bytes.
std::vector<std::string> ReadAll(const std::string& input, size_t piece) {
  size_t at = 0;
  // The read function hands out at most `piece` bytes per call and returns 0 once the input is
  // used up, which the reader takes as the end.
  FrameReader reader([&](char* data, size_t size) {
    const size_t n = std::min({size, piece, input.size() - at});
    input.copy(data, n, at);
    at += n;
    return n;
  });
  std::vector<std::string> out;
  std::string body;
  for (;;) {
    const FrameReader::Result result = reader.Next(body);
    if (result == FrameReader::Result::End) return out;
    out.push_back(result == FrameReader::Result::Message ? body : "<malformed>");
  }
}

TEST(Framing, FramesInAnyPiecesAndBrokenHeaders) {
  const struct {
    std::string input;
    std::vector<std::string> frames;
  } cases[] = {
      {Frame("{}") + Frame("{\"a\":\"\xC3\xA9\"}"), {"{}", "{\"a\":\"\xC3\xA9\"}"}},
      {"content-length:  3\r\nContent-Type: x\r\n\r\nabc", {"abc"}},
      {"Content-Length: 2\n\nab", {"ab"}},
      {"X: 1\r\n\r\n" + Frame("ok"), {"<malformed>", "ok"}},
      {"Content-Length: -4\r\n\r\n" + Frame("ok"), {"<malformed>", "ok"}},
      {"Content-Length: 99999999999\r\n\r\nxyz", {}},
      {"Content-Length: 10\r\n\r\nshort", {}},
      {"", {}},
  };
  // Each input is read one byte, three bytes and 1 MiB at a time, so headers and bodies get split
  // across reads. A body that is too large or too short yields nothing, and a missing or negative
  // length yields <malformed> before the next frame.
  for (const auto& c : cases)
    for (size_t piece : {size_t(1), size_t(3), size_t(1) << 20})
      EXPECT_EQ(ReadAll(c.input, piece), c.frames) << c.input << " in pieces of " << piece;
}

TEST(Uri, PathsBothWays) {
  const struct {
    const char* uri;
    bool windows;
    const char* path;
  } cases[] = {
      {"file:///home/a/My%20Game.pb", false, "/home/a/My Game.pb"},
      {"file:///c%3A/Work/Game.pb", true, "c:\\Work\\Game.pb"},
      {"file:///C:/Work/%C3%A9.pbi", true, "C:\\Work\\\xC3\xA9.pbi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathFromUri(c.uri, c.windows), U(c.path)) << c.uri;
    // A path made into a URI and read back must give the same path.
    EXPECT_EQ(PathFromUri(UriFromPath(U(c.path), c.windows), c.windows), U(c.path)) << c.uri;
  }
  // A non-file scheme, a host part, a bad percent escape and a bare scheme each give an empty
  // path.
  for (const char* bad : {"http://x/a.pb", "file://host/a.pb", "file:///a%zz", "file:"})
    EXPECT_EQ(PathFromUri(bad, false), u"") << bad;
}

}  // namespace
}  // namespace qblx::lsp
