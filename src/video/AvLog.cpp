/*
 * Receives libav's log messages through a process-wide callback and collapses them into at most
 * kMaxKinds entries keyed by format text, counting repeats. Install registers Callback once;
 * Callback filters by level, formats the message into a stack buffer prefixed with the reporting
 * class's name, and hands it to the one Process() log. Take first passes the line to any listener
 * under listenerMutex_, then under mutex_ either bumps a matching entry's count, records a new
 * kind, or counts it as unkept.
 */
#include "video/AvLog.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/log.h>
}

namespace qv {

namespace {

// Copies at most `N - 1` bytes and always ends the copy.
template <std::size_t N>
void CopyCut(std::array<char, N>& to, const char* from) {
  std::strncpy(to.data(), from, N - 1);
  to[N - 1] = '\0';
}

void Callback(void* context, int level, const char* format, va_list args) {
  // A test or tool that silences libav with av_log_set_level stays silent here too.
  if (level > AV_LOG_WARNING || level > av_log_get_level() || !format) return;
  // The 241-byte buffer matches an entry's text array, so a message that fits here is kept whole.
  char text[AvLog::kMaxTextBytes + 1];
  int used = 0;
  // The reporting object's name ("h264") tells which of libav's codecs or tools speaks.
  const AVClass* avClass = context ? *static_cast<const AVClass* const*>(context) : nullptr;
  if (avClass && avClass->item_name) {
    used = std::snprintf(text, sizeof text, "%s: ", avClass->item_name(context));
    // A prefix that failed or filled the buffer is dropped and the message is written from the
    // start instead.
    if (used < 0 || static_cast<std::size_t>(used) >= sizeof text) used = 0;
  }
  std::vsnprintf(text + used, sizeof text - static_cast<std::size_t>(used), format, args);
  AvLog::Process().Take(level, format, text);
}

}  // namespace

std::string_view AvLog::LevelName(int level) {
  // libav's levels grow less severe as they rise, so each test catches everything at or below that
  // level.
  if (level <= AV_LOG_PANIC) return "panic";
  if (level <= AV_LOG_FATAL) return "fatal";
  if (level <= AV_LOG_ERROR) return "error";
  return "warning";
}

void AvLog::SetListener(const void* owner, Listener listener) {
  std::lock_guard lock(listenerMutex_);
  listenerOwner_ = owner;
  listener_ = std::move(listener);
}

void AvLog::ClearListener(const void* owner) {
  std::lock_guard lock(listenerMutex_);
  // An owner whose listener was already replaced cannot remove its successor.
  if (listenerOwner_ != owner) return;
  listenerOwner_ = nullptr;
  listener_ = nullptr;
}

void AvLog::Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Building the log here means it exists, and QV_AV_LOG has been read, before libav can deliver
    // a first message.
    Process();
    av_log_set_callback(&Callback);
  });
}

AvLog& AvLog::Process() {
  static AvLog log([] {
    // Any non-empty value turns the echo on.
    const char* wanted = std::getenv("QV_AV_LOG");
    return wanted && *wanted ? stderr : nullptr;
  }());
  return log;
}

void AvLog::Take(int level, const char* format, const char* text) {
  // Take is public, so the level is checked again for callers other than Callback.
  if (level > AV_LOG_WARNING) return;
  {
    std::lock_guard lock(listenerMutex_);
    if (listener_) {
      std::string_view line(text);
      // Only the listener's view loses the line end; `text` itself is left as it is.
      if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
      listener_(level, line);
    }
  }
  // Kinds are told apart by the first 96 bytes of the format, so two formats sharing those bytes
  // count as one kind.
  std::array<char, kMaxFormatBytes + 1> kind;
  CopyCut(kind, format);
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < used_; ++i) {
    if (std::strcmp(entries_[i].format.data(), kind.data()) == 0) {
      ++entries_[i].count;
      return;
    }
  }
  // Once all 32 entries are used, a new kind is only counted; the listener above still got it, but
  // nothing is echoed.
  if (used_ == kMaxKinds) {
    ++unkept_;
    return;
  }
  Entry& entry = entries_[used_++];
  entry.format = kind;
  CopyCut(entry.text, text);
  // libav ends its lines itself; a kept message is one line without it.
  const std::size_t length = std::strlen(entry.text.data());
  if (length > 0 && entry.text[length - 1] == '\n') entry.text[length - 1] = '\0';
  entry.level = level;
  entry.count = 1;
  // Only a kind's first message is echoed; repeats only raise the count.
  if (echo_) std::fprintf(echo_, "libav %s: %s\n", LevelName(level).data(), entry.text.data());
}

std::vector<AvLog::Kind> AvLog::Kinds() const {
  std::lock_guard lock(mutex_);
  std::vector<Kind> kinds;
  for (std::size_t i = 0; i < used_; ++i) {
    // Each kept text is copied into a std::string here, on the caller's thread and under mutex_.
    kinds.push_back({entries_[i].level, entries_[i].text.data(), entries_[i].count});
  }
  return kinds;
}

uint64_t AvLog::unkept() const {
  std::lock_guard lock(mutex_);
  return unkept_;
}

}  // namespace qv
