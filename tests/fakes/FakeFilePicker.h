#pragma once

#include "platform/filepicker/FilePicker.h"

// A picker that hands back what the test put in `next`, and counts how often it opened.
class FakeFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;

    FilePick next;
    int opened = 0;

    QCoro::Task<FilePick> pickFile(QObject*) override
    {
        ++opened;
        co_return next;
    }
};
