#include "lsp/server_loop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace qblx::lsp {
namespace {

struct Inbox {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::pair<FrameReader::Result, std::string>> items;
  bool ended = false;
  bool more = false;  // the reader holds bytes of a next message already
  bool stop = false;  // the main loop has finished; the reader may end
};

}  // namespace

int RunServerLoop(Server& server, FrameReader::ReadFn read, const WriteFn& write) {
  // Shared with the reader, which may outlive the loop (see below).
  auto shared = std::make_shared<Inbox>();
  std::thread reader([shared, read = std::move(read)]() mutable {
    Inbox& inbox = *shared;
    FrameReader frames(std::move(read));
    std::string body;
    for (;;) {
      const FrameReader::Result result = frames.Next(body);
      std::lock_guard lock(inbox.mutex);
      if (result == FrameReader::Result::End || inbox.stop) {
        inbox.ended = true;
        inbox.ready.notify_one();
        return;
      }
      inbox.items.emplace_back(result, std::move(body));
      inbox.more = frames.Buffered();
      body.clear();
      inbox.ready.notify_one();
    }
  });

  Inbox& inbox = *shared;
  std::vector<std::string> out;
  auto flush = [&] {
    for (const std::string& body : out) write(Frame(body));
    out.clear();
  };
  for (;;) {
    std::pair<FrameReader::Result, std::string> item;
    {
      std::unique_lock lock(inbox.mutex);
      // Messages that arrived together are all read before any analysis:
      // several changes of a file make one analysis. The wait is short, in
      // case the bytes read were not a whole message.
      if (inbox.items.empty() && !inbox.ended && inbox.more &&
          !inbox.ready.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return !inbox.items.empty() || inbox.ended || !inbox.more;
          }))
        inbox.more = false;
      if (inbox.items.empty() && !inbox.ended && server.HasIdleWork()) {
        lock.unlock();
        server.DoIdleWork(out);
        flush();
        continue;
      }
      inbox.ready.wait(lock, [&] { return !inbox.items.empty() || inbox.ended; });
      if (inbox.items.empty()) break;  // the input ended
      item = std::move(inbox.items.front());
      inbox.items.pop_front();
    }
    if (item.first == FrameReader::Result::Malformed) server.ReceiveMalformed(out);
    else server.Receive(item.second, out);
    flush();
    if (server.exited()) break;
  }
  {
    std::lock_guard lock(inbox.mutex);
    inbox.stop = true;
  }
  // The reader may be blocked on input that never comes: leave it behind
  // with the inbox and the input it owns; it ends with its next read.
  reader.detach();
  return server.exitCode();
}

}  // namespace qblx::lsp
