/*
 * Keeps a bounded, thread-safe ring of log entries. Add gives each entry the next seq and either
 * appends it or overwrites the oldest slot; Since maps seqs back to slots so a reader can fetch
 * only what is new. Format and Export turn entries into one text line each, timed from the log's
 * creation.
 */
#include "diag/DiagnosticsLog.h"

#include <algorithm>
#include <cstdio>

#include "base/AtomicFile.h"

namespace qv {

DiagnosticsLog::DiagnosticsLog(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), start_(std::chrono::steady_clock::now()) {
  ring_.reserve(capacity_);
}

void DiagnosticsLog::Add(Source source, std::string text) {
  // Read before the lock is taken, so time spent waiting for it is not counted in the entry's
  // time.
  const auto at = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  Entry entry{next_++, at, source, std::move(text)};
  // The echo runs with the lock held, so entries reach it in seq order, and it must not call back
  // into this log.
  if (echo_) echo_(entry);
  if (ring_.size() < capacity_) {
    ring_.push_back(std::move(entry));
    return;
  }
  ring_[head_] = std::move(entry);
  head_ = (head_ + 1) % capacity_;
  ++dropped_;
}

std::vector<DiagnosticsLog::Entry> DiagnosticsLog::Since(uint64_t first) const {
  std::lock_guard lock(mutex_);
  // Example: capacity 3 after five adds gives next_ 5, oldest 2 and head_ 2, so seq 3 sits at (2 +
  // 1) % 3 = 0. Before the ring fills, head_ and oldest are both 0. An empty ring has oldest equal
  // to next_ and returns below, before any modulo by a zero size.
  const uint64_t oldest = next_ - ring_.size();
  const uint64_t from = std::max(first, oldest);
  std::vector<Entry> out;
  if (from >= next_) return out;
  out.reserve(static_cast<std::size_t>(next_ - from));
  for (uint64_t seq = from; seq < next_; ++seq) {
    out.push_back(ring_[(head_ + static_cast<std::size_t>(seq - oldest)) % ring_.size()]);
  }
  return out;
}

uint64_t DiagnosticsLog::next() const {
  std::lock_guard lock(mutex_);
  return next_;
}

uint64_t DiagnosticsLog::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void DiagnosticsLog::SetEcho(std::function<void(const Entry&)> echo) {
  std::lock_guard lock(mutex_);
  echo_ = std::move(echo);
}

std::string_view DiagnosticsLog::SourceTag(Source source) {
  switch (source) {
    case Source::Sent:
      return "send";
    case Source::Received:
      return "recv";
    case Source::Link:
      return "link";
    case Source::Console:
      return "note";
    case Source::Video:
      return "video";
  }
  return "?";
}

double DiagnosticsLog::SecondsOf(const Entry& entry) const {
  return std::chrono::duration<double>(entry.at - start_).count();
}

std::string DiagnosticsLog::Format(const Entry& entry) const {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%11.6f", SecondsOf(entry));
  std::string line = stamp;
  line += ' ';
  line += SourceTag(entry.source);
  line += ' ';
  // One entry, one line: a message with line breaks keeps them as "\n".
  for (char c : entry.text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c != '\r') {
      line += c;
    }
  }
  return line;
}

std::string DiagnosticsLog::Export(const std::filesystem::path& path) const {
  std::string text;
  for (const Entry& entry : All()) {
    text += Format(entry);
    text += '\n';
  }
  return AtomicFile::Write(path, text);
}

void DiagnosticsLog::AppendHex(std::string& out, const uint8_t* bytes, std::size_t size,
                               std::size_t limit) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::size_t shown = std::min(size, limit);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) out += ' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  if (size > shown) out += " …";
}

}  // namespace qv
