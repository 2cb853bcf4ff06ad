#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

// One piece of work on a thread of Qt's pool, whose result comes back to the
// thread that started it through that thread's event loop. A job dropped (by
// Drop(), by the next Start(), by its destruction) never delivers its result:
// the work holds only what it was given, so it may run on to its end and then
// touches nothing of the one who started it. The work must not throw.
template <typename T> class TPoolJob
{
public:
    TPoolJob() = default;
    TPoolJob(const TPoolJob &) = delete;
    TPoolJob &operator=(const TPoolJob &) = delete;

    // Runs work() on the pool, dropping the job still running; done(result)
    // follows on this thread unless the job is dropped first.
    template <typename Work, typename Done> void Start(Work work, Done done)
    {
        auto promise = std::make_shared<QPromise<T>>();
        auto watcher = std::make_unique<QFutureWatcher<T>>();
        QObject::connect(watcher.get(), &QFutureWatcherBase::finished, watcher.get(),
                         [this, done = std::move(done)] {
                             // The watcher goes after its signal, not inside it.
                             QFutureWatcher<T> *ended = m_watcher.release();
                             ended->deleteLater();
                             done(ended->future().takeResult());
                         });
        watcher->setFuture(promise->future());
        m_watcher = std::move(watcher);
        promise->start();
        QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
            promise->addResult(work());
            promise->finish();
        });
    }
    bool Running() const { return m_watcher != nullptr; }
    void Drop() { m_watcher.reset(); }
    // Waits here for the running job and takes its result; done() does not
    // follow.
    T Wait()
    {
        const std::unique_ptr<QFutureWatcher<T>> ended = std::move(m_watcher);
        ended->waitForFinished();
        return ended->future().takeResult();
    }

private:
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
};
