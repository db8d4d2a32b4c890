#pragma once

#include "system/BlePendingResult.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

// The waits of one owner that end with it: when the owner goes, every wait still registered is
// completed empty at once, so no coroutine stays suspended on an alarm, or on a radio whose
// answer nobody takes any more, after its owner has gone. Each resumes from the event loop and
// finds its owner gone.
class CancellableWaits
{
    using Table = std::map<quint64, std::function<void()>>;

public:
    // Keeps its wait registered until destroyed, which the waiting coroutine's frame does.
    class Registration
    {
    public:
        Registration(std::weak_ptr<Table> table, quint64 id) : m_table(std::move(table)), m_id(id)
        {}
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        std::weak_ptr<Table> m_table;
        quint64 m_id;
    };

    CancellableWaits() = default;
    CancellableWaits(const CancellableWaits&) = delete;
    CancellableWaits& operator=(const CancellableWaits&) = delete;
    ~CancellableWaits() { cancelAll(); }

    template <class T>
    [[nodiscard]] Registration track(const std::shared_ptr<BlePendingResult<T>>& pending)
    {
        const quint64 id = ++m_last;
        m_table->emplace(id, [weak = std::weak_ptr(pending)] {
            if (const auto wait = weak.lock()) {
                wait->complete(std::nullopt);
            }
        });
        return Registration(m_table, id);
    }

    // Completes every registered wait empty.
    void cancelAll();

private:
    std::shared_ptr<Table> m_table = std::make_shared<Table>();
    quint64 m_last = 0;
};
