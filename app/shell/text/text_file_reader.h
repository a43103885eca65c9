#pragma once

#include <QObject>
#include <QString>

// Turns a text file (a local path or a ":/" resource) into rich text: each line followed by
// "<br>". A file that cannot be opened leaves the text empty.
class TextFileReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit TextFileReader(QObject* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& path);
    QString text() const { return m_text; }

signals:
    void sourceChanged();
    void textChanged();

private:
    QString m_text;
    QString m_source;
};
