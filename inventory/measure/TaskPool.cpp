#include "inventory/measure/TaskPool.h"
#include "host/Host.h"

#include <algorithm>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace voltisk {

namespace {
// What a new thread does first to run at the priority of the thread that makes it (below the
// interface's in the window): Linux gives it its creator's nice value, Windows a normal
// priority.
#ifdef _WIN32
auto callersPriority() {
    const int priority = GetThreadPriority(GetCurrentThread());
    return [priority] {
        if (priority != THREAD_PRIORITY_ERROR_RETURN) SetThreadPriority(GetCurrentThread(), priority);
    };
}
#else
auto callersPriority() {
    return [] {};
}
#endif
} // namespace

int walkThreads(Host& host) {
    return std::clamp(host.processors(), 1, kMostWalkThreads);
}

void TaskPool::add(Task task) {
    put(std::move(task), false);
}

void TaskPool::addAfterAll(Task task) {
    put(std::move(task), true);
}

void TaskPool::put(Task task, bool last) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failure) return; // the run is ending
        if (last)
            m_tasks.push_front(std::move(task));
        else
            m_tasks.push_back(std::move(task));
    }
    m_changed.notify_one();
}

namespace {
// What `step` threw, or nothing.
template <class Step> std::exception_ptr attempt(const Step& step) {
    try {
        step();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
} // namespace

void TaskPool::work(bool caller, const std::function<void()>* between) {
    std::unique_lock lock(m_mutex);
    size_t told = 0; // the other threads may have ended tasks before this one got here
    auto fail = [&](std::exception_ptr failure) { // with the lock held
        if (!m_failure) m_failure = std::move(failure);
        m_tasks.clear();
    };
    for (;;) {
        if (caller && between && m_ended != told && !m_failure) {
            told = m_ended;
            lock.unlock();
            std::exception_ptr failure = attempt(*between);
            lock.lock();
            if (failure) fail(std::move(failure));
            continue;
        }
        if (!m_tasks.empty()) {
            Task task = std::move(m_tasks.back());
            m_tasks.pop_back();
            ++m_running;
            lock.unlock();
            std::exception_ptr failure = attempt(task);
            task = nullptr; // what it held goes before the next one is taken
            lock.lock();
            if (failure) fail(std::move(failure));
            --m_running;
            ++m_ended;
            m_changed.notify_all();
            continue;
        }
        if (m_finished) return;
        // the caller ends the run: only it may still add tasks once none is left
        if (caller && m_running == 0) {
            m_finished = true;
            m_changed.notify_all();
            return;
        }
        m_changed.wait(lock);
    }
}

void TaskPool::run(const std::function<void()>& between) {
    const auto samePriority = callersPriority();
    std::vector<std::thread> helpers;
    for (int k = 1; k < m_threads; ++k) {
        try {
            helpers.emplace_back([this, samePriority] {
                samePriority();
                work(false, nullptr);
            });
        } catch (const std::system_error&) {
            break; // fewer threads than asked: the work is the same
        }
    }
    work(true, between ? &between : nullptr);
    for (std::thread& helper : helpers)
        helper.join();
    std::exception_ptr failure;
    {
        std::lock_guard lock(m_mutex);
        failure = std::exchange(m_failure, nullptr);
        m_ended = 0;
        m_finished = false;
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace voltisk
