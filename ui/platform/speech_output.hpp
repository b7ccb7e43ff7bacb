// Speech output that never blocks its callers: texts are handed to a queue that a thread of
// this object delivers to the speech server, in order, so a server that hangs or is gone
// costs the caller nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ui/platform/screen_reader_voice.hpp"

namespace vorlan::platform {

class SpeechConnection;

struct SpeechOptions {
    // The server's unix socket. Empty: libspeechd's default, SPEECHD_ADDRESS when it is
    // set, else the user's own server.
    std::filesystem::path socket_path;
    // Whether libspeechd may start the server when none runs, each time a connection is
    // made: the first, and every one after a connection was lost. It honours the user's
    // DisableAutoSpawn setting, and SPEECHD_CMD names the program it starts.
    bool autospawn = true;
    // The voice to speak in, asked for each time a connection is made, on the speech thread.
    // None: the server's defaults.
    std::function<SpeechVoice()> voice;
};

class SpeechOutput {
  public:
    // The least time after a failed attempt to connect before the next. A text that finds
    // no connection sooner than this is dropped without one.
    static constexpr std::chrono::seconds reconnect_interval{1};

    // Prepares the break-off signal (break_off.hpp), with which the destructor breaks off a
    // call that the server never answers. Connects on the first text.
    explicit SpeechOutput(SpeechOptions options = {});
    // Delivers what is queued, giving a server that does not answer a short grace, then
    // breaks off the call in progress and ends the thread.
    ~SpeechOutput();
    SpeechOutput(const SpeechOutput&) = delete;
    SpeechOutput& operator=(const SpeechOutput&) = delete;

    // Hands `text` over and returns; `interrupt` cancels first. With no server reachable
    // the text is dropped silently. When the connection fails it is made anew once and the
    // text sent again; a lost connection is made anew by a later text.
    void say(std::string text, bool interrupt);

    // Cuts off this output's text being spoken and drops those waiting, here and at the
    // server, in order with the texts: what is handed over afterwards is spoken. Other
    // clients of the server are not touched. Returns at once.
    void cancel();

    // Waits until every text handed over has been delivered or dropped. False on timeout.
    bool drain(std::chrono::milliseconds timeout);

  private:
    using Clock = std::chrono::steady_clock;

    // A text to say, or a cancel.
    struct Request {
        std::string text;
        bool cancel = false;
    };

    void run();
    void deliver(const Request& request);
    bool connect();
    void queue_cancel();
    void break_off_delivery(std::unique_lock<std::mutex>& lock);

    const SpeechOptions options_;
    // Used by the thread only.
    std::unique_ptr<SpeechConnection> connection_;
    Clock::time_point next_attempt_{};  // after a failed attempt
    bool attempted_ = false;
    bool connected_before_ = false;
    Clock::time_point last_text_sent_{};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> queue_;
    bool delivering_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    std::atomic<bool> abandon_{false};
    std::thread thread_;
};

}  // namespace vorlan::platform
