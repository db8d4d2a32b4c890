/*
 * Copies the rows of each named box from the damaged copy into the fresh store. Each row is
 * decoded with the fresh store's adapters and added again with its saved sequence. A row that
 * cannot be read or decoded is added to that box's lost count in `recovery` and passed to
 * LostEntries, which merges neighbouring failures with the same reason into one warning. Each box
 * ends with an info line giving its kept and lost totals.
 */
#include "StoreSalvage.h"

#include "store/DamagedStoreCopy.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreReader.h"

#include <QDebug>

#include <exception>

namespace StoreSalvage {

namespace {
// Unreadable entries of one box in runs of neighbours: one log line per damaged stretch.
class LostEntries
{
public:
    explicit LostEntries(QString box) : m_box(std::move(box)) {}
    // Flushing here means a stretch that is still open is logged even when the loop is left early,
    // for example when `target.add` throws.
    ~LostEntries() { flush(); }
    LostEntries(const LostEntries&) = delete;
    LostEntries& operator=(const LostEntries&) = delete;

    void add(std::size_t position, qint64 row, const char* why)
    {
        // A stretch goes on only while positions follow without a gap and the reason is the same.
        // Reasons are compared by pointer, and each one comes from a single string literal. For
        // example, positions 4, 5 and 6 "cannot be read" followed by 7 "cannot be decoded" log one
        // line for 4 to 6 and start a new stretch at 7.
        if (m_count > 0 && (position != m_first + m_count || why != m_why)) {
            flush();
        }
        // The stretch is empty, either at the first call or because flush just reset it, so this
        // entry opens it.
        if (m_count == 0) {
            m_first = position;
            m_firstRow = row;
            m_why = why;
        }
        m_lastRow = row;
        ++m_count;
    }

    void flush()
    {
        if (m_count == 0) {
            return;
        }
        // The last position is derived as first + count - 1, so 3 entries from position 4 show "4
        // to 6". Row ids need not be consecutive, so only the first and last are shown.
        qWarning().noquote() << QStringLiteral("Local store: %1 entries of box %2 at positions "
                                               "%3 to %4 (rows %5 to %6) %7 and are not "
                                               "carried over")
                                    .arg(m_count)
                                    .arg(m_box)
                                    .arg(m_first)
                                    .arg(m_first + m_count - 1)
                                    .arg(m_firstRow)
                                    .arg(m_lastRow)
                                    .arg(QLatin1String(m_why));
        // Resetting the count makes a second flush, such as the destructor's after the explicit
        // one, log nothing.
        m_count = 0;
    }

private:
    QString m_box;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    qint64 m_firstRow = 0;
    qint64 m_lastRow = 0;
    const char* m_why = nullptr;
};
} // namespace

void carryOver(StoreRecovery& recovery, LocalStore& fresh, const std::vector<QString>& boxes)
{
    DamagedStoreCopy copy(recovery.damagedCopy);
    for (const QString& box : boxes) {
        ListBox& target = fresh.listBox(box);
        // `position` is the index into this id list and is what LostEntries uses to detect
        // neighbours. The id itself is only reported as the row.
        const std::vector<qint64> ids = copy.listRowIds(box);
        // `operator[]` creates the box's counts if they are missing. Existing counts are added to,
        // not reset.
        StoreRecovery::Counts& counts = recovery.boxes[box];
        LostEntries lostEntries(box);
        for (std::size_t position = 0; position < ids.size(); ++position) {
            const auto row = copy.listRow(box, ids[position]);
            // An empty result from listRow means the row could not be read at all, so it is never
            // decoded.
            if (!row) {
                lostEntries.add(position, ids[position], "cannot be read");
                ++counts.lost;
                continue;
            }
            StoreValue value;
            try {
                // The reader uses the fresh store's adapters, so records are decoded exactly as an
                // ordinary read would decode them. Any std::exception counts the entry as lost.
                StoreReader reader(fresh.adapters(), row->value);
                value = reader.readEntire();
            } catch (const std::exception&) {
                lostEntries.add(position, ids[position], "cannot be decoded");
                ++counts.lost;
                continue;
            }
            // Written through the fresh store: a failure here is one of the new file and
            // stops the open like any other.
            target.add(value, row->sequence);
            ++counts.kept;
        }
        // Flushing the last stretch before the summary keeps the warning lines above the box's
        // info line.
        lostEntries.flush();
        qInfo().noquote() << "Local store: box" << box << "-" << counts.kept
                          << "entries carried over," << counts.lost << "unreadable";
    }
}

} // namespace StoreSalvage
