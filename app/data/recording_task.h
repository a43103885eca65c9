#pragma once

// Plays a stored recording back into a chart: the task value that the history handler sends
// with nextTask (HISTORY_VIEW_PLOT or PLOT_DATA). The plot screen takes the time range, lets
// the task reduce the whole recording to about as many points as the chart can show, and reads
// the reduced rows one by one:
//
//   axis.min = task.firstTime(); axis.max = task.lastTime();
//   for (bool more = task.selectAll(pointsPerSecond); more; more = task.nextRow())
//       addPoint(task.currentTime(), task.currentValues());
//
// Copies share the recording and copy the reduced rows; a copy reads rows only after its own
// selectAll. GUI thread only.

#include "shell/live/plot_buffer.h"
#include "data/recording_file.h"
#include "shell/framework/base_task.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

class RecordingTask : public BaseTask {
    Q_GADGET

public:
    RecordingTask() = default;
    RecordingTask(TaskEnum::Task type, std::shared_ptr<RecordingFile> recording);

    // The recording's comment and id; empty without a recording.
    Q_INVOKABLE QString subtitle() const;
    Q_INVOKABLE QString recordingId() const;
    // The first and the last sample time; 1970-01-01 00:00 UTC without samples.
    Q_INVOKABLE QDateTime firstTime() const;
    Q_INVOKABLE QDateTime lastTime() const;

    // Reduces the whole recording to about pointsPerSecond rows per second of recording, each
    // the mean of its samples, and puts the cursor on the first row; true when there is one.
    Q_INVOKABLE bool selectAll(float pointsPerSecond);
    // The row under the cursor: valid after selectAll or nextRow returned true (otherwise the
    // epoch and no values).
    Q_INVOKABLE QDateTime currentTime();
    Q_INVOKABLE QList<double> currentValues();
    // Moves to the next row; true when there is one. At the end it stays there.
    Q_INVOKABLE bool nextRow();

private:
    bool cursorOnRow() const { return m_row < m_reduced.sampleCount(); }
    // Reads the row under the cursor into the cache when the cursor moved.
    void refreshRow();

    std::shared_ptr<RecordingFile> m_recording;
    PlotBuffer m_reduced;
    size_t m_row = 0;
    bool m_stale = true;
    Time::Point m_currentTime{};
    QList<double> m_currentValues;
};

Q_DECLARE_METATYPE(RecordingTask)
