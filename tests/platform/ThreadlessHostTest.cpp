// A host without threads (the browser): StartThread queues the work for the
// main thread. Waiting for a task must then do the queued work instead of
// blocking for good, and the worker flag must hold only while work runs.
#include "platform/Backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/HeadlessBackend.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Task.h"
#include "platform/TaskCompletionSource.h"
#include "platform/WorkerThreads.h"

using namespace orvo;

namespace {

class ThreadlessHost : public HeadlessBackend {
public:
    const char* name() const override { return "threadless"; }
    std::thread StartThread(std::function<void()> work) override {
        queued.push_back(std::move(work));
        return std::thread();
    }
    bool hasThreads() const override { return false; }
    bool RunQueuedWork() override {
        if (queued.empty()) return false;
        auto work = std::move(queued.front());
        queued.pop_front();
        work();
        return true;
    }
    void RunAll() {
        while (RunQueuedWork()) {
        }
    }
    std::deque<std::function<void()>> queued;
};

class ThreadlessHostTest : public ::testing::Test {
protected:
    ThreadlessHostTest() {
        auto owned = std::make_unique<ThreadlessHost>();
        host = owned.get();
        Backend::Install(std::move(owned));
    }
    ~ThreadlessHostTest() override {
        workers.reset();
        Backend::Install(nullptr);
    }
    ThreadlessHost* host;
    MainThreadDispatcher dispatcher;
    std::shared_ptr<WorkerThreads> workers = std::make_shared<WorkerThreads>(&dispatcher);
};

TEST_F(ThreadlessHostTest, TheWorkerFlagHoldsOnlyWhileQueuedWorkRuns) {
    bool seenInWork = false;
    ASSERT_TRUE(workers->Run([&] { seenInWork = WorkerThreads::IsWorkerThread(); }));
    EXPECT_FALSE(WorkerThreads::IsWorkerThread());
    host->RunAll();
    EXPECT_TRUE(seenInWork);
    // The same (main) thread after the work: not a worker.
    EXPECT_FALSE(WorkerThreads::IsWorkerThread());
}

TEST_F(ThreadlessHostTest, WaitingForATaskDoesTheQueuedWorkThatFinishesIt) {
    // Work that, on a worker, starts more work and waits for it: the cloud
    // services' dependency check does this.
    TaskCompletionSource<int> inner(workers);
    TaskCompletionSource<int> outer(workers);
    ASSERT_TRUE(workers->Run([&, inner, outer]() mutable {
        workers->Run([inner]() mutable { inner.SetResult(7); });
        Task<int> task = inner.task();
        task.Wait();
        outer.SetResult(task.Result() * 6);
    }));
    Task<int> result = outer.task();
    result.Wait();
    EXPECT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_EQ(result.Result(), 42);
}

TEST_F(ThreadlessHostTest, WaitingForATaskThatNoQueuedWorkCanFinishReturns) {
    TaskCompletionSource<int> never(workers);
    Task<int> task = never.task();
    task.Wait();  // would block for good on a host without threads
    EXPECT_FALSE(task.IsCompletedSuccessfully());
    never.SetResult(1);
}

}  // namespace
