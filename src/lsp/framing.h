// The base protocol's framing: each message is a header block ("Name: value"
// lines, each ended by "\r\n", then an empty line) followed by a body of
// exactly Content-Length bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qblx::lsp {

// Bodies larger than this are read past and reported as malformed.
inline constexpr size_t kMaxBodyBytes = size_t(64) << 20;

class FrameReader {
 public:
  // `read` fills up to `size` bytes at `data` and returns how many; 0 at
  // the end of the input.
  using ReadFn = std::function<size_t(char* data, size_t size)>;
  explicit FrameReader(ReadFn read) : read_(std::move(read)) {}

  enum class Result { Message, Malformed, End };
  // The next body. A header block without a usable Content-Length, or with
  // a body too large, gives Malformed and the reader goes on after it.
  Result Next(std::string& body);
  // Whether bytes past the last body were read already: the start of the
  // next message, most likely whole.
  bool Buffered() const { return start_ < buffer_.size(); }

 private:
  bool Fill();
  // One header line without its line end; false at the end of the input.
  bool ReadLine(std::string& line);

  ReadFn read_;
  std::string buffer_;
  size_t start_ = 0;
};

// The body with its header block.
std::string Frame(std::string_view body);

}  // namespace qblx::lsp
