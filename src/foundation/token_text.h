// The text of a token: a view into the line it was read from until a pass
// gives it a text of its own. Reading a line's tokens then copies no
// characters; only the tokens a pass rewrites hold their text themselves.
//
// A viewed text lives as long as the line's text it was taken from; the line
// store keeps the old text of a rewritten line until a line is tokenized
// again (see JoinTokens).
#pragma once

#include <cstddef>
#include <utility>

#include "text/text.h"

namespace qblx {

class TokenText {
 public:
  TokenText() = default;
  template <size_t N>  // a literal, whose length is known when compiling
  TokenText(const char16_t (&text)[N]) : own_(text, N - 1) { Own(); }  // NOLINT: reads like a Str
  TokenText(StrView text) : own_(text) { Own(); }           // NOLINT
  TokenText(const Str& text) : own_(text) { Own(); }        // NOLINT
  TokenText(Str&& text) : own_(std::move(text)) { Own(); }  // NOLINT

  TokenText(const TokenText& other) : own_(other.own_), owned_(other.owned_) { Follow(other); }
  TokenText(TokenText&& other) noexcept : own_(std::move(other.own_)), owned_(other.owned_) {
    Follow(other);
    if (other.owned_) other.Own();
  }
  TokenText& operator=(const TokenText& other) {
    if (this == &other) return *this;
    if (other.owned_) own_ = other.own_;
    owned_ = other.owned_;
    Follow(other);
    return *this;
  }
  TokenText& operator=(TokenText&& other) noexcept {
    if (this == &other) return *this;
    if (other.owned_) own_ = std::move(other.own_);
    owned_ = other.owned_;
    Follow(other);
    if (other.owned_) other.Own();
    return *this;
  }

  template <size_t N>
  TokenText& operator=(const char16_t (&text)[N]) {
    return operator=(StrView(text, N - 1));
  }
  TokenText& operator=(StrView text) {
    own_.assign(text);  // a part of this very text is copied correctly
    Own();
    return *this;
  }
  TokenText& operator=(const Str& text) { return operator=(StrView(text)); }
  TokenText& operator=(Str&& text) {
    own_ = std::move(text);
    Own();
    return *this;
  }

  // Views `text`, which must outlive the view. The buffer of a text of its
  // own is kept for a later one.
  void View(StrView text) {
    data_ = text.data();
    size_ = text.size();
    owned_ = false;
  }
  void assign(StrView text) { operator=(text); }
  void append(StrView text) {
    if (!owned_) own_.assign(data_, size_);
    own_.append(text);
    Own();
  }
  void clear() {
    own_.clear();
    Own();
  }

  StrView view() const { return StrView(data_, size_); }
  // Whether the text is its own rather than a view of a line.
  bool owned() const { return owned_; }
  operator StrView() const { return view(); }  // NOLINT: reads like a Str
  Str str() const { return Str(view()); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char16_t* data() const { return data_; }
  const char16_t* begin() const { return data_; }
  const char16_t* end() const { return data_ + size_; }
  char16_t operator[](size_t i) const { return data_[i]; }
  char16_t front() const { return data_[0]; }
  char16_t back() const { return data_[size_ - 1]; }
  StrView substr(size_t pos, size_t count = StrView::npos) const {
    return view().substr(pos, count);
  }
  size_t find(char16_t c, size_t pos = 0) const { return view().find(c, pos); }
  bool starts_with(char16_t c) const { return view().starts_with(c); }
  bool ends_with(char16_t c) const { return view().ends_with(c); }

  friend bool operator==(const TokenText& a, StrView b) { return a.view() == b; }
  template <size_t N>  // a literal, whose length is known when compiling
  friend bool operator==(const TokenText& a, const char16_t (&b)[N]) {
    return a.view() == StrView(b, N - 1);
  }
  friend bool operator==(const TokenText& a, const Str& b) { return a.view() == StrView(b); }
  friend bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }

 private:
  void Own() {
    data_ = own_.data();
    size_ = own_.size();
    owned_ = true;
  }
  // After a copy or move from `other`: the own text, or the view `other` had.
  void Follow(const TokenText& other) {
    if (owned_) {
      Own();
    } else {
      data_ = other.data_;
      size_ = other.size_;
    }
  }

  const char16_t* data_ = nullptr;
  size_t size_ = 0;
  Str own_;
  bool owned_ = true;
};

}  // namespace qblx
