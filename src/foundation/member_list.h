// MemberList: the member records of a class, read like a vector of
// MemberEntry. The records are shared: a class's list of all members holds
// the very records of its parent's list and of its own members instead of
// copies, so deep hierarchies cost one record per declared member. Writing
// to a record through operator[] first gives this list a record of its own
// (copy on write), so a change never shows through another list.
#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qblx {

template <typename Record>
class SharedRecordList {
  using Slot = std::shared_ptr<Record>;
  using Slots = std::vector<Slot>;

 public:
  using value_type = Record;
  using size_type = size_t;
  using reference = const Record&;
  using const_reference = const Record&;

  // Reads the records; iteration never copies one.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Record;
    using difference_type = ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    const_iterator() = default;
    explicit const_iterator(typename Slots::const_iterator at) : at_(at) {}

    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return a.at_ - b.at_;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.at_ == b.at_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.at_ <=> b.at_;
    }

   private:
    typename Slots::const_iterator at_;
  };
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using reverse_iterator = const_reverse_iterator;

  SharedRecordList() = default;
  SharedRecordList(std::initializer_list<Record> records) { assign(records.begin(), records.end()); }
  SharedRecordList(const std::vector<Record>& records) {  // NOLINT: reads like a vector
    assign(records.begin(), records.end());
  }
  SharedRecordList& operator=(std::initializer_list<Record> records) {
    assign(records.begin(), records.end());
    return *this;
  }
  SharedRecordList& operator=(const std::vector<Record>& records) {
    assign(records.begin(), records.end());
    return *this;
  }
  // A copy of the records, for code that wants a plain vector.
  operator std::vector<Record>() const {  // NOLINT: reads like a vector
    return std::vector<Record>(begin(), end());
  }

  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const Record& operator[](size_t i) const { return *slots_[i]; }
  // Checked access, as std::vector::at: throws std::out_of_range.
  const Record& at(size_t i) const { return *slots_.at(i); }
  const Record& front() const { return *slots_.front(); }
  const Record& back() const { return *slots_.back(); }

  // The record for writing: one of this list's own.
  Record& operator[](size_t i) { return Own(slots_[i]); }
  Record& at(size_t i) { return Own(slots_.at(i)); }
  Record& front() { return Own(slots_.front()); }
  Record& back() { return Own(slots_.back()); }

  void reserve(size_t n) { slots_.reserve(n); }
  void clear() { slots_.clear(); }
  void pop_back() { slots_.pop_back(); }
  void push_back(const Record& record) { slots_.push_back(std::make_shared<Record>(record)); }
  void push_back(Record&& record) {
    slots_.push_back(std::make_shared<Record>(std::move(record)));
  }
  template <typename... Args>
  Record& emplace_back(Args&&... args) {
    return *slots_.emplace_back(std::make_shared<Record>(std::forward<Args>(args)...));
  }
  // Appends record `i` of `other` without copying it.
  void push_back_shared(const SharedRecordList& other, size_t i) {
    slots_.push_back(other.slots_[i]);
  }
  // Appends every record of `other` without copying them.
  void append_shared(const SharedRecordList& other) {
    slots_.insert(slots_.end(), other.slots_.begin(), other.slots_.end());
  }

 private:
  template <typename It>
  void assign(It first, It last) {
    slots_.clear();
    for (; first != last; ++first) push_back(*first);
  }
  static Record& Own(Slot& slot) {
    if (slot.use_count() > 1) slot = std::make_shared<Record>(*slot);
    return *slot;
  }

  Slots slots_;
};

}  // namespace qblx
