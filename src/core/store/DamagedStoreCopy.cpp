#include "DamagedStoreCopy.h"

#include "store/OwnerOnlyFiles.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {
// One statement for one read; finalized however the read ends.
class Query
{
public:
    Query(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void bind(int index, const QString& text)
    {
        if (!m_stmt) {
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, qint64 value)
    {
        if (m_stmt) {
            sqlite3_bind_int64(m_stmt, index, value);
        }
    }
    // SQLITE_ROW, SQLITE_DONE or the error met.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    QString text(int column) const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    QByteArray blob(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

constexpr qint64 highestId = std::numeric_limits<qint64>::max();
} // namespace

QString DamagedStoreCopy::setAside(const QString& file, const QDateTime& now)
{
    const QString stem =
        file + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QLatin1String("-wal"));
         ++n) {
        aside = stem + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(file, aside)) {
        return {};
    }
    OwnerOnlyFiles::tighten(aside);
    // The WAL may hold the last committed changes; under the copy's name SQLite reads it with
    // the copy.
    for (const char* companion : {"-wal", "-shm"}) {
        const QString from = file + QLatin1String(companion);
        const QString to = aside + QLatin1String(companion);
        if (QFileInfo::exists(from) && !QFile::rename(from, to)) {
            qWarning().noquote() << "Local store: companion" << from << "could not be moved to"
                                 << to;
        }
        OwnerOnlyFiles::tighten(to);
    }
    return aside;
}

DamagedStoreCopy::DamagedStoreCopy(const QString& path)
{
    const QByteArray native = path.toUtf8();
    if (sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        qWarning().noquote() << "Local store: the damaged copy" << path
                             << "cannot be opened:" << sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Reads past what would otherwise refuse the whole file: a file cut short (its header
    // names more pages than it holds) and schema entries that do not parse. The connection is
    // read-only, so nothing is written.
    sqlite3_exec(m_db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
}

DamagedStoreCopy::~DamagedStoreCopy()
{
    sqlite3_close(m_db);
}

std::vector<qint64> DamagedStoreCopy::listRowIds(const QString& box)
{
    std::vector<qint64> ids = idsFromIndex(box);
    const std::vector<qint64> walked = idsFromTable(box);
    ids.insert(ids.end(), walked.begin(), walked.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<qint64> DamagedStoreCopy::idsFromIndex(const QString& box)
{
    // Reads the index alone (it holds box and id), so a damaged table page does not hide
    // which rows were there. Stops at the first damage it meets.
    Query select(m_db, "SELECT id FROM list_entries INDEXED BY list_entries_by_box"
                       " WHERE box = ?1 ORDER BY box, id");
    select.bind(1, box);
    std::vector<qint64> ids;
    while (select.step() == SQLITE_ROW) {
        ids.push_back(select.integer(0));
    }
    return ids;
}

std::vector<qint64> DamagedStoreCopy::idsFromTable(const QString& box)
{
    std::vector<qint64> ids;
    qint64 after = 0;
    for (;;) {
        const Step step = firstRowAbove(after);
        if (step.readable && !step.id) {
            return ids;
        }
        if (step.readable) {
            if (step.box == box) {
                ids.push_back(*step.id);
            }
            after = *step.id;
            continue;
        }
        const auto bound = nextReadableBound(after);
        if (!bound) {
            return ids;
        }
        after = *bound;
    }
}

DamagedStoreCopy::Step DamagedStoreCopy::firstRowAbove(qint64 after)
{
    Query select(m_db, "SELECT id, box FROM list_entries WHERE id > ?1 ORDER BY id LIMIT 1");
    select.bind(1, after);
    const int rc = select.step();
    if (rc == SQLITE_ROW) {
        return {true, select.integer(0), select.text(1)};
    }
    return {rc == SQLITE_DONE, std::nullopt, {}};
}

std::optional<qint64> DamagedStoreCopy::nextReadableBound(qint64 after)
{
    // Rows are found by a seek from the table's root: a seek into the damaged page fails, one
    // past it succeeds. Widen until a seek succeeds, then narrow down to the first that does,
    // so no readable row behind the damage is skipped.
    qint64 failing = after;
    qint64 reading = 0;
    for (qint64 width = 1;; width *= 2) {
        if (width > highestId - after) {
            return std::nullopt;
        }
        if (firstRowAbove(after + width).readable) {
            reading = after + width;
            break;
        }
        failing = after + width;
        if (width > highestId / 2) {
            return std::nullopt;
        }
    }
    while (reading - failing > 1) {
        const qint64 middle = failing + (reading - failing) / 2;
        (firstRowAbove(middle).readable ? reading : failing) = middle;
    }
    return reading;
}

std::optional<DamagedStoreCopy::Row> DamagedStoreCopy::listRow(const QString& box, qint64 id)
{
    Query select(m_db, "SELECT box, sequence, value FROM list_entries WHERE id = ?1");
    select.bind(1, id);
    if (select.step() != SQLITE_ROW || select.text(0) != box) {
        return std::nullopt;
    }
    // A row from before the save order was kept has none; it was saved in id order.
    return Row{select.isNull(1) ? id : select.integer(1), select.blob(2)};
}
