#pragma once

#include "views/zaehler/bloc/ReadingPress.h"
#include "views/zaehler/bloc/SaveConcerns.h"

#include <optional>
#include <vector>

// A save press that waits for the reader's answers to its questions, one at a time. The press
// stays exactly as it was made: confirming sends what was pressed, not what the screen shows
// by then.
class AskedSave
{
public:
    void ask(ReadingPress press, std::vector<SaveConcern> concerns);
    // The question shown; none while nothing is asked.
    const SaveConcern* current() const;
    // Confirms the question shown: the press once every question is confirmed.
    std::optional<ReadingPress> confirm();
    // Drops the press; false when none was asked about.
    bool dismiss();

private:
    struct Asked
    {
        ReadingPress press;
        std::vector<SaveConcern> concerns;
        std::size_t shown = 0;
    };
    std::optional<Asked> m_asked;
};
