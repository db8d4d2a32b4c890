#pragma once

#include <utility>

// The publication rule shared by the link holders: the first publication always reaches the
// watchers, later ones only when the new state differs from the current one.
template <class State> class PublishedState
{
public:
    explicit PublishedState(State initial) : m_state(std::move(initial)) {}

    const State& current() const { return m_state; }

    // True when the watchers must be told.
    bool publish(State next)
    {
        if (m_published && next == m_state) {
            return false;
        }
        m_published = true;
        m_state = std::move(next);
        return true;
    }

private:
    State m_state;
    bool m_published = false;
};
