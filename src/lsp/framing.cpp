/*
 * Reads and writes base-protocol frames over a byte source given as a read function. Next reads
 * header lines through ReadLine, which pulls more input with Fill, and then takes the body
 * straight from the shared buffer. start_ marks the first byte not yet consumed, and Fill drops
 * the consumed bytes once they make up at least half the buffer.
 */
#include "lsp/framing.h"

#include <algorithm>
#include <cctype>

namespace qblx::lsp {
namespace {

// The value of a "Content-Length" header (name in any letter case), or -1.
long long ContentLength(std::string_view line) {
  static constexpr std::string_view kName = "content-length:";
  if (line.size() < kName.size()) return -1;
  for (size_t i = 0; i < kName.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return -1;
  line.remove_prefix(kName.size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // More than 18 digits is refused so the value cannot overflow a long long; a minus sign fails
  // the digit check, so "-4" gives -1.
  if (line.empty() || line.size() > 18) return -1;
  long long value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool FrameReader::Fill() {
  // Compacting only when the consumed part is at least half the buffer keeps erases rare and still
  // stops the buffer from growing without bound.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[65536];
  const size_t n = read_(chunk, sizeof chunk);
  if (n == 0) return false;
  buffer_.append(chunk, n);
  return true;
}

bool FrameReader::ReadLine(std::string& line) {
  for (;;) {
    const size_t end = buffer_.find('\n', start_);
    if (end != std::string::npos) {
      line.assign(buffer_, start_, end - start_);
      // A line ended by a bare \n is accepted as well as one ended by \r\n.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      start_ = end + 1;
      return true;
    }
    // A header line never needs to be long; an endless one is cut.
    if (buffer_.size() - start_ > 65536) {
      line.assign(buffer_, start_, std::string::npos);
      start_ = buffer_.size();
      return true;
    }
    if (!Fill()) return false;
  }
}

FrameReader::Result FrameReader::Next(std::string& body) {
  long long length = -1;
  bool sawHeader = false;
  std::string line;
  for (;;) {
    if (!ReadLine(line)) return Result::End;
    if (line.empty()) {
      if (!sawHeader) continue;  // blank lines between messages
      break;
    }
    sawHeader = true;
    // The last Content-Length in a block wins, and other headers are ignored.
    if (const long long value = ContentLength(line); value >= 0) length = value;
  }
  if (length < 0) return Result::Malformed;
  const size_t wanted = size_t(length);
  if (wanted > kMaxBodyBytes) {
    // Read past the body without keeping it.
    size_t skipped = 0;
    while (skipped < wanted) {
      // Skipping moves start_ past each chunk as it is filled, so Fill can compact those bytes
      // away instead of holding the whole body.
      if (start_ >= buffer_.size() && !Fill()) return Result::End;
      const size_t take = std::min(buffer_.size() - start_, wanted - skipped);
      start_ += take;
      skipped += take;
    }
    return Result::Malformed;
  }
  while (buffer_.size() - start_ < wanted)
    if (!Fill()) return Result::End;
  body.assign(buffer_, start_, wanted);
  start_ += wanted;
  return Result::Message;
}

std::string Frame(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace qblx::lsp
