#include "ui/platform/speech_output.hpp"

#include <mutex>
#include <utility>

#include "ui/platform/break_off.hpp"
#include "ui/platform/speech_connection.hpp"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;

// How long the destructor lets a silent server keep the thread before breaking it off.
constexpr auto shutdown_grace = 500ms;

// The server takes a moment to hand a text it has just queued to its output module. A
// cancel within that moment misses the text, which is then spoken whole, and may stop the
// next text instead: with speech-dispatcher 0.11.4 a cancel sent 0.2 ms after a text missed
// it in 12 of 20 tries, one sent 3 ms or more after it in none. So a cancel waits until the
// text sent before it has been taken up.
constexpr auto handover_time = 20ms;

}  // namespace

SpeechOutput::SpeechOutput(SpeechOptions options) : options_(std::move(options)) {
    prepare_break_off();
    thread_ = std::thread([this] { run(); });
}

SpeechOutput::~SpeechOutput() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    if (!idle_.wait_for(lock, shutdown_grace, [this] { return finished_; }))
        break_off_delivery(lock);
    lock.unlock();
    thread_.join();
}

void SpeechOutput::break_off_delivery(std::unique_lock<std::mutex>& lock) {
    abandon_.store(true);
    break_off(thread_, lock, idle_, [this] { return finished_; });
}

void SpeechOutput::say(std::string text, bool interrupt) {
    {
        std::lock_guard lock(mutex_);
        if (interrupt) queue_cancel();
        queue_.push_back(Request{.text = std::move(text), .cancel = false});
    }
    wake_.notify_one();
}

void SpeechOutput::cancel() {
    {
        std::lock_guard lock(mutex_);
        queue_cancel();
    }
    wake_.notify_one();
}

// What waits here is dropped at once; the cancel that takes its place cuts off what the
// server already has.
void SpeechOutput::queue_cancel() {
    queue_.clear();
    queue_.push_back(Request{.text = {}, .cancel = true});
}

bool SpeechOutput::drain(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !delivering_; });
}

void SpeechOutput::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() || abandon_.load()) break;
        const Request request = std::move(queue_.front());
        queue_.pop_front();
        delivering_ = true;
        lock.unlock();
        deliver(request);
        lock.lock();
        delivering_ = false;
        idle_.notify_all();
    }
    queue_.clear();
    lock.unlock();
    connection_.reset();
    lock.lock();
    finished_ = true;
    idle_.notify_all();
}

void SpeechOutput::deliver(const Request& request) {
    if (request.cancel) {
        // Without a connection none of this output's texts is at a server.
        if (!connection_) return;
        std::this_thread::sleep_until(last_text_sent_ + handover_time);
        if (!connection_->cancel()) connection_.reset();
        return;
    }
    for (int attempt = 0; attempt < 2 && !abandon_.load(); ++attempt) {
        if (!connection_ && !connect()) return;  // no server: nothing is spoken
        if (connection_->say(request.text)) {
            last_text_sent_ = Clock::now();
            return;
        }
        connection_.reset();
    }
}

// Once a connection was made, every later attempt connects as the first did, so libspeechd
// may start a server that has gone; where the first found none, the later ones only look for
// one. A failed attempt keeps the next one apart from it, as each may start a program.
bool SpeechOutput::connect() {
    const auto now = Clock::now();
    if (now < next_attempt_) return false;
    const bool may_spawn = options_.autospawn && (!attempted_ || connected_before_);
    attempted_ = true;
    connection_ = SpeechConnection::open(options_.socket_path, may_spawn);
    if (!connection_) {
        next_attempt_ = now + reconnect_interval;
        return false;
    }
    connected_before_ = true;
    if (options_.voice) connection_->set_voice(options_.voice());
    return true;
}

}  // namespace vorlan::platform
