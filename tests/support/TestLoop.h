#pragma once
// The event loop of a desktop test without Qt: the tasks a desktop seam
// schedules, run when due, and an optional step run on every turn (a seam's
// connection served).
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

struct TLoop {
  using Clock = std::chrono::steady_clock;
  struct TTask {
    Clock::time_point due;
    std::function<void()> task;
  };
  std::vector<TTask> tasks;
  std::function<void()> everyTurn;

  std::function<void(int, std::function<void()>)> Scheduler() {
    return [this](int delayMs, std::function<void()> task) {
      tasks.push_back({Clock::now() + std::chrono::milliseconds(delayMs), std::move(task)});
    };
  }
  // Runs until `done` holds (true) or `ms` milliseconds have passed (false).
  bool RunUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      if (everyTurn) everyTurn();
      std::vector<TTask> due;
      for (auto it = tasks.begin(); it != tasks.end();) {
        if (it->due <= Clock::now()) {
          due.push_back(std::move(*it));
          it = tasks.erase(it);
        } else {
          ++it;
        }
      }
      for (auto& t : due) t.task();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
};
