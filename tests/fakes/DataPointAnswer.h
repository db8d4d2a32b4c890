#pragma once

#include "records/DatenpunktResponse.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

// The service's data-point answer with the given points. The points are a parameter, not a
// lambda's capture: a capturing lambda that is itself a coroutine loses its captures when the
// lambda is gone before the coroutine resumes.
inline QCoro::Task<std::optional<DatenpunktResponse>> dataPointAnswer(QList<DatenpunktModel> points)
{
    co_return DatenpunktResponse{{points.begin(), points.end()}};
}
