// Task continuations: which thread runs them, what they report, and that
// nothing escaping one ends the process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "TestEngine.h"
#include "platform/LogCapture.h"
#include "platform/Task.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

class TaskTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the workers are closed while the engine still
    // exists.
    ~TaskTest() override { workers->Close(); }

    // Must stay above workers, which is built with a pointer to this engine's dispatcher. Members
    // are destroyed in reverse order, so the engine goes last.
    TestEngine game;
    std::shared_ptr<WorkerThreads> workers = std::make_shared<WorkerThreads>(&game.engine().dispatcher());
};

TEST_F(TaskTest, ContinueWithRunsOnTheThreadThatCompletes) {
    // The continuation is attached before the result exists, so it runs inside SetResult on the
    // completing thread.
    TaskCompletionSource<int> source(workers);
    std::thread::id ranOn;
    Task<int> next = source.task().ContinueWith([&](const Task<int>& t) {
        ranOn = std::this_thread::get_id();
        return t.Result() * 2;
    });
    std::thread completer([&] { source.SetResult(21); });
    // The id has to be taken before join, after which the thread object no longer has one. The
    // join also makes it safe to read ranOn here.
    const std::thread::id completerId = completer.get_id();
    completer.join();
    EXPECT_EQ(ranOn, completerId);
    ASSERT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(next.Result(), 42);
}

TEST_F(TaskTest, ContinueWithOnACompletedTaskRunsOnAWorkerThread) {
    TaskCompletionSource<void> source(workers);
    source.SetResult();
    bool onWorker = false;
    Task<void> next = source.task().ContinueWith([&](const Task<void>&) { onWorker = WorkerThreads::IsWorkerThread(); });
    next.Wait();
    workers->JoinAll();
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(WorkerThreads::IsWorkerThread());
}

TEST_F(TaskTest, ContinueWithOnMainThreadWaitsForTheNextFrame) {
    TaskCompletionSource<void> source(workers);
    int runs = 0;
    std::string seenError;
    Task<void> next = source.task().ContinueWithOnMainThread([&](const Task<void>& t) {
        ++runs;
        seenError = t.IsFaulted() ? t.error() : "";
    });
    // Joined at once, so the task is already faulted when runs is checked; only the frame below
    // may run the continuation.
    std::thread([&] { source.SetException("no answer"); }).join();
    EXPECT_EQ(runs, 0) << "not on the completing thread";
    EXPECT_TRUE(source.task().IsCompleted()) << "a faulted task is completed too";
    game.Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seenError, "no answer");
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ThrowingContinuationFaultsItsTaskAndIsLogged) {
    LogCapture log;
    TaskCompletionSource<int> source(workers);
    // The body only throws, so without the written return type the lambda would return void and
    // not make a Task<int>.
    Task<int> next = source.task().ContinueWith([](const Task<int>&) -> int { throw std::runtime_error("bad value"); });
    std::thread([&] { source.SetResult(1); }).join();
    EXPECT_TRUE(next.IsFaulted());
    EXPECT_EQ(next.error(), "bad value");
    EXPECT_EQ(next.Result(), 0);
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("bad value")).Times(1));
}

TEST_F(TaskTest, TaskCompletesOnceAndLateContinuationsAreCancelledAfterShutDown) {
    TaskCompletionSource<int> source(workers);
    // The first completion wins; later attempts return false and leave the 5 in place.
    EXPECT_TRUE(source.SetResult(5));
    EXPECT_FALSE(source.SetException("late"));
    EXPECT_FALSE(source.SetCanceled());
    EXPECT_EQ(source.task().Result(), 5);

    // The fixture's destructor calls Close again, so closing twice must be harmless.
    workers->Close();
    bool ran = false;
    EXPECT_TRUE(source.task().ContinueWith([&](const Task<int>&) { ran = true; }).IsCanceled());
    EXPECT_TRUE(source.task().ContinueWithOnMainThread([&](const Task<int>&) { ran = true; }).IsCanceled());
    // Gives a continuation wrongly left in the main thread's queue the chance to run and be
    // noticed.
    game.Frames(1);
    EXPECT_FALSE(ran);
}
