/*
 * Gives a task a cursor over a stored recording. selectAll reduces the recording's whole sample
 * buffer, at pointsPerSecond, into a private buffer with the same columns and puts the cursor on
 * row 0. nextRow moves the cursor, and currentTime and currentValues read the row under it.
 * Reading is lazy: a cursor move only marks the cached row stale, and refreshRow rebuilds the time
 * and values on the next read. Without a recording, or with an empty one, the first and last times
 * are the epoch.
 */
#include "data/recording_task.h"

namespace {

QDateTime dateTime(Time::Point point)
{
    return QDateTime::fromMSecsSinceEpoch(point.time_since_epoch().count());
}

} // namespace

RecordingTask::RecordingTask(TaskEnum::Task type, std::shared_ptr<RecordingFile> recording)
    : BaseTask(type)
    , m_recording(std::move(recording))
{
}

QString RecordingTask::subtitle() const
{
    // Without a recording, the subtitle and the id are empty strings.
    return m_recording ? QString::fromStdString(m_recording->userComment) : QString();
}

QString RecordingTask::recordingId() const
{
    return m_recording ? QString::fromStdString(m_recording->id) : QString();
}

QDateTime RecordingTask::firstTime() const
{
    // An absent or empty recording gives the epoch point rather than no value.
    if (!m_recording || m_recording->data.isEmpty())
        return dateTime(Time::Point{});
    return dateTime(m_recording->data.time().values.front());
}

QDateTime RecordingTask::lastTime() const
{
    if (!m_recording || m_recording->data.isEmpty())
        return dateTime(Time::Point{});
    return dateTime(m_recording->data.time().values.back());
}

bool RecordingTask::selectAll(float pointsPerSecond)
{
    // The cursor is reset before any check, so even a failing call leaves no row selected and
    // empties the cached values on the next read.
    m_reduced.clear();
    m_row = 0;
    m_stale = true;
    if (!m_recording)
        return false;
    const PlotBuffer& source = m_recording->data;
    m_reduced.setColumns(source.columnNames());
    if (source.isEmpty())
        return false;
    // Taken after setColumns, so a reduced row whose means differ in width from the columns is
    // dropped instead of being appended misaligned.
    const size_t seriesCount = m_reduced.series().size();
    // Rows of stored data: everything is kept, nothing cut to the live hour.
    source.reduceWindow(source.time().values.front(), source.time().values.back(), pointsPerSecond,
                        [this, seriesCount](Time::Point time, std::vector<double> means, std::vector<double>, std::vector<double>) {
                            if (means.size() == seriesCount)
                                m_reduced.appendKeepingAll(time, means);
                        });
    return cursorOnRow();
}

QDateTime RecordingTask::currentTime()
{
    refreshRow();
    return dateTime(m_currentTime);
}

QList<double> RecordingTask::currentValues()
{
    refreshRow();
    return m_currentValues;
}

bool RecordingTask::nextRow()
{
    // A cursor already past the end stays where it is and reports false, so repeated calls do not
    // keep counting up.
    if (!cursorOnRow())
        return false;
    ++m_row;
    m_stale = true;
    return cursorOnRow();
}

void RecordingTask::refreshRow()
{
    // Values are rebuilt once per cursor move, so reading currentTime and then currentValues
    // copies the row only once.
    if (!m_stale)
        return;
    m_stale = false;
    m_currentValues.clear();
    // Past the end, the time is the epoch and the values list is empty.
    if (!cursorOnRow()) {
        m_currentTime = Time::Point{};
        return;
    }
    m_currentTime = m_reduced.time().values[m_row];
    m_currentValues.reserve(static_cast<qsizetype>(m_reduced.series().size()));
    // One value per series, in the column order set by selectAll.
    for (const auto& series : m_reduced.series())
        m_currentValues.append(series.values[m_row]);
}
