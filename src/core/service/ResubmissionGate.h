#pragma once

// Lets one resubmission pass run at a time across all API clients: a pass started while
// another runs ends at once, so no post is ever sent by two passes.
class ResubmissionGate
{
public:
    class Pass
    {
    public:
        explicit Pass(ResubmissionGate& gate) : m_gate(gate), m_owns(!gate.m_running)
        {
            m_gate.m_running = true;
        }
        ~Pass()
        {
            if (m_owns) {
                m_gate.m_running = false;
            }
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        bool admitted() const { return m_owns; }

    private:
        ResubmissionGate& m_gate;
        bool m_owns;
    };

    bool running() const { return m_running; }

private:
    bool m_running = false;
};
