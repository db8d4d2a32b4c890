#pragma once

#include "platform/BlePendingResult.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace AwaitWithinDetail {
template <class T>
QCoro::Task<> forwardResult(QCoro::Task<T> task, std::shared_ptr<BlePendingResult<T>> pending)
{
    pending->complete(co_await std::move(task));
}
} // namespace AwaitWithinDetail

// Awaits `task` for at most `limit`; empty when the limit passed first. The task itself cannot
// be stopped: it runs on, and its late result is dropped.
template <class T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto pending = BlePendingResult<T>::create();
    AwaitWithinDetail::forwardResult(std::move(task), pending);
    co_return co_await pending->wait(std::max(limit, std::chrono::milliseconds{0}));
}
