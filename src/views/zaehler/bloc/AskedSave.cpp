/*
 * Holds one save press together with its questions and the index of the question shown. confirm
 * advances the index and hands the press back only after the last question.
 */
#include "AskedSave.h"

void AskedSave::ask(ReadingPress press, std::vector<SaveConcern> concerns)
{
    m_asked = concerns.empty() ? std::nullopt
                               : std::optional(Asked{std::move(press), std::move(concerns), 0});
}

const SaveConcern* AskedSave::current() const
{
    return m_asked ? &m_asked->concerns[m_asked->shown] : nullptr;
}

std::optional<ReadingPress> AskedSave::confirm()
{
    // With two questions, the first confirm moves shown to 1 and returns nothing. The second makes
    // it 2, equal to the size, and returns the press.
    if (!m_asked || ++m_asked->shown < m_asked->concerns.size()) {
        return std::nullopt;
    }
    ReadingPress press = std::move(m_asked->press);
    m_asked.reset();
    return press;
}

bool AskedSave::dismiss()
{
    return std::exchange(m_asked, std::nullopt).has_value();
}
