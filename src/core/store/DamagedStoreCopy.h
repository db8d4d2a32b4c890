#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A damaged store file, moved aside and opened read-only so that what is still readable can
// be carried over. Every read asks for one row, so a damaged page costs only the rows on it;
// a read that meets damage answers "unreadable" and never throws.
class DamagedStoreCopy
{
public:
    struct Row
    {
        qint64 sequence;
        QByteArray value;
    };

    // Renames the store file and its WAL and shared-memory companions to
    // `<file>.damaged-<yyyyMMdd-HHmmss>` (a number added when that is taken), owner-only.
    // Nothing is ever deleted. Returns the new path of the file; empty when it could not be
    // moved, in which case nothing was.
    static QString setAside(const QString& file, const QDateTime& now);

    // A copy that cannot be opened at all is read as empty.
    explicit DamagedStoreCopy(const QString& path);
    DamagedStoreCopy(const DamagedStoreCopy&) = delete;
    DamagedStoreCopy& operator=(const DamagedStoreCopy&) = delete;
    ~DamagedStoreCopy();

    // The ids of the box's list rows that can still be found, in ascending order: from the
    // index by box and from a walk over the table that steps past damaged pages, so either
    // b-tree alone is enough. The row itself may still be unreadable.
    std::vector<qint64> listRowIds(const QString& box);
    // The row when it is readable and belongs to that box.
    std::optional<Row> listRow(const QString& box, qint64 id);

private:
    struct Step
    {
        bool readable = false;
        // Empty when no row follows.
        std::optional<qint64> id;
        QString box;
    };
    // The first row with an id above `after`, in any box.
    Step firstRowAbove(qint64 after);
    // Past a damaged page: the least bound above `after` from which the walk reads again;
    // empty when none does.
    std::optional<qint64> nextReadableBound(qint64 after);
    std::vector<qint64> idsFromIndex(const QString& box);
    std::vector<qint64> idsFromTable(const QString& box);

    sqlite3* m_db = nullptr;
};
