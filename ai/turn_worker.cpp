#include "ai/turn_worker.hpp"

namespace vorlan {

void ComputerTurnWorker::start(const ComputerTurn& turn) {
    start([turn](std::stop_token stop) { aim(turn, std::move(stop)); });
}

void ComputerTurnWorker::start(std::function<void(std::stop_token)> work) {
    // Joined here rather than by the assignment below, which would ask it to stop first.
    if (thread_.joinable()) thread_.join();
    finished_ = false;
    thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        try {
            work(std::move(stop));
        } catch (...) {  // an escaping exception would end the program
        }
        finished_ = true;
    });
}

void ComputerTurnWorker::request_stop() { thread_.request_stop(); }

void ComputerTurnWorker::stop_and_join() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

bool ComputerTurnWorker::running() const { return thread_.joinable() && !finished_; }

}  // namespace vorlan
